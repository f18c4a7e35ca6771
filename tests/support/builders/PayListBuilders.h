#pragma once
// Seeding of pay records for the pay-list tests: departments, positions, staff classes, employees
// with their bank and pay basis, pay accounts, and pay records with their account lines. Rows are
// written with plain SQL through the core on the open main database.
#include <QString>
#include <QVector>

namespace PaySeed {

long department(const QString& name);
long position(const QString& name);
long staffClass(const QString& name);

struct Staff {
    QString name;
    long station = 1, promotion = 1, gubun = 1;
    QString sacode;
    QString payselect = QStringLiteral("월급");
    int paynum = 1;
    double payyear = 0, basicyear = 0, basicmon = 0, basictime = 0;
    int yeardiv = 12;
    int hidden = 0, quitjob = 0;
    QString staffIn, staffOut, birth, email, bank, banknum, bankself;
    int poptax = 1, wife = 0, children = 0, family = 0;
    int goyong = 0;   // insurance marks: 1 pension, 2 health, 4 employment
    int regularpay = 0, inRetirePay = 0;
};
long staff(const Staff& s);
// An employee with a monthly pay, in the given department and position.
long staff(const QString& name, long station = 1, long promotion = 1);

// A pay account; returns its code.
long account(const QString& name, int isection, int freetax = 0, const QString& rule = QString(), int regularpay = 0);

struct Line {
    long gcode = 0;
    double gcost = 0;
    int isection = 0;
    int freetax = 0;
    double listper = 0;
};

struct Pay {
    long staffCode = 0;
    QString sdate;   // "YYYY-MM"
    double basicost = 0, sacost = 0, bocost = 0, sucost = 0, tocost = 0, freecost = 0, bagocost = 0, sugocost = 0,
           gocost = 0, comcost = 0, recost = 0;
    QString bigo, saBigo, spaydate, emaildate;
    double workingDays = 0, workingTimes = 0, extensionTimes = 0, nightTimes = 0, holidayTimes = 0;
    QVector<Line> lines;
};
// Writes the record and its lines; returns the record's code.
long pay(const Pay& p);
// A record with the usual totals made from base pay, one taxable allowance, non-taxable pay and
// deductions: tocost = base + allowance + free, gocost = deductions, recost = tocost - gocost.
long simplePay(long staffCode, const QString& sdate, double base, double allowance = 0, double freePay = 0,
               double deductions = 0);

// The notice text printed on statements (local_user.words).
void notice(const QString& text);

} // namespace PaySeed

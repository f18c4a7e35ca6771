#pragma once
// One-line seeding of what pay statements print: the company record, departments, positions, pay
// accounts, employees with their pay settings, and pay records with their allowance and deduction
// lines. Rows are written with plain SQL through the core's main connection (open it first).
#include <QList>
#include <QString>

namespace StatementSeed {

// The company record (local_user, code 1).
struct Company {
    QString name = QStringLiteral("테스트상사");
    QString representative = QStringLiteral("홍대표");
    QString serial = QStringLiteral("123-45-67890");
    QString add1 = QStringLiteral("서울시 중구");
    QString add2 = QStringLiteral("1번지");
    QString tel = QStringLiteral("02-123-4567");
    QString fax;
    QString words;        // the notice text printed on statements (CR LF between lines)
};
void company(const Company& c = Company());

long department(const QString& name);
long position(const QString& name);
// A pay account; section 0 allowance, 1 deduction.
long account(const QString& name, const QString& rule, int section, bool hiddenOnStatement = false,
             bool regularPay = false, int freeTax = 0);

struct Staff {
    QString name;
    QString staffNo;
    long department = 1;
    long position = 1;
    int payNum = 1;                   // 0 annual, 1 monthly, 2 hourly
    QString payType;                  // "연봉", "월급", "시급" (from payNum when empty)
    double basicYear = 0, basicMon = 0, basicTime = 0;
    double payYear = 0;               // the annual pay (divisor 12)
    bool regularPay = false;
    int goyong = 7;
    int poptax = 1;
    QString email, hp, birth, entryDate = QStringLiteral("2020-03-02");
    QString bank = QStringLiteral("국민은행"), bankNum = QStringLiteral("123-456"), bankSelf;
};
long staff(const Staff& s);

struct Line {
    long account;     // gejung.code (its section and tax type are copied)
    double amount;
};
struct PayRecord {
    long staff = 0;
    QString month;                    // "YYYY-MM"
    double basic = 0, bonus = 0, incentive = 0, companyCost = 0;
    double workDay = 0;
    double workingDays = 0, workingTimes = 0, extensionTimes = 0, nightTimes = 0, holidayTimes = 0;
    QString memo, payDate;
    QList<Line> lines;
};
// Writes the record and its lines, with the sums the pay window stores: gross = basic + bonus +
// incentive + the allowance lines but those paid outside tax and deductions (tax type 2), of which
// tax types 0 and 4 make sucost, 1 and 3 freecost; not deducted (comcost) = the lines of tax type
// 2 + companyCost (the pension difference the window pays out);
// deductions = the deduction lines; net = gross - deductions + not deducted. Returns paylist.code.
long payRecord(const PayRecord& p);

// Stored sums of a record, as the statements must print them.
double gross(long payCode);
double deductions(long payCode);
double net(long payCode);

} // namespace StatementSeed

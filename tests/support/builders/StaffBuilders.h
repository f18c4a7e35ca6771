#pragma once
// One-line seeding of the staff register for tests: departments, positions, staff classes and
// employees with their pay settings, written with plain SQL through the core's data functions on
// the open main database (TestEnv env(true)). Every function returns the new row's code, or -1
// when the row could not be written.
//
//   long sales = Seed::department(u"영업부"_s);
//   long kim = Seed::employee({.name = u"김철수"_s, .station = sales, .basicmon = 2'000'000});
//   long lee = Seed::monthlyEmployee(u"이영희"_s, 2'500'000);
#include <QString>

namespace Seed {

long department(const QString& name, const QString& memo = QString());
long position(const QString& name, const QString& memo = QString());
long staffClass(const QString& name, const QString& memo = QString());

// An employee as the staff editor would store one. Defaults: a monthly-paid (paynum 1) employee
// in the reserved department, position and class (code 1), entered 2020-01-01, not hidden, still
// employed, without insurances and income tax. An empty sacode gets "S" and a running number.
struct Employee {
    QString sacode;
    QString name = QStringLiteral("홍길동");
    long station = 1;
    long promotion = 1;
    long gubun = 1;
    int paynum = 1;             // 0 annual, 1 monthly, 2 hourly; payselect follows
    double payyear = 0;
    int yeardiv = 12;
    double basicyear = 0;
    double basicmon = 0;
    double basictime = 0;
    double paytime = 0;
    int gugmin = 0;             // pension grade
    double gugnum = 0;          // pension base
    int goyong = 0;             // 1 pension, 2 health, 4 employment
    int poptax = 0;             // 1 income tax applies
    int wife = 0;
    int children = 0;
    int family = 0;
    QString staffIn = QStringLiteral("2020-01-01");
    QString staffOut;
    QString birth;
    QString staffId;            // resident number
    QString style;              // 정규직 / 비정규직
    QString hp;
    QString email;
    QString bank;
    QString banknum;
    QString bankself;
    QString suendday;
    QString bigo;
    int hidden = 0;
    int quitjob = 0;
    int regularpay = 0;
    double notax[4] = {0, 0, 0, 0};
    int thismonthyn = 0;
    double thismonthtotal = 0;
};
long employee(const Employee& e);

// A monthly-paid employee with all three insurances and income tax, in one line.
long monthlyEmployee(const QString& name, double monthlyPay, long station = 1, long promotion = 1);
// An employee paid by the year (divisor 12, monthly base worked out).
long annualEmployee(const QString& name, double annualPay, long station = 1, long promotion = 1);
// An employee paid by the hour.
long hourlyEmployee(const QString& name, double hourlyWage, double hoursPerMonth, long station = 1);

// Rows of the personnel detail tables (family, career, ...) are written by the test itself;
// this adds one family member for the employee and returns its code.
long familyMember(long staffCode, const QString& name, const QString& relation = QString());

} // namespace Seed

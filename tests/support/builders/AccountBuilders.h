#pragma once
// One-line seeding of pay accounts (gejung) and of pay lines that use them (gejunglist), written
// with plain SQL through the open main database.
#include <QString>

namespace Seed {

struct AccountSpec {
    QString name;
    int section = 0;        // 0 allowance, 1 deduction
    int freetax = 0;        // tax type of an allowance, 0..4
    double rate = 0;        // ipercent
    QString remark;
    int isystem = 0;
    int regularpay = 0;
    int specificationhidden = 0;
};

// Inserts an account and returns its code.
long account(const AccountSpec& spec);
long allowance(const QString& name, int freetax = 0, const QString& remark = QString());
long deduction(const QString& name, const QString& remark = QString());
// Sets the rates (percent) of the statutory insurance accounts: national pension, health
// insurance, long-term care (a share of the health premium) and employment insurance.
void statutoryRates(double pension, double health, double care, double employment);
// The rates the worked examples of the pay calculation use: 4.5 %, 3.43 %, 11.52 %, 0.8 %, with
// the remarks that say them.
void exampleRates();

// A pay line of pay record paycode (employee 1, month "2026-01" unless given) on account gcode;
// returns the line's code.
long accountLine(long gcode, double amount, long paycode = 1, const QString& month = QStringLiteral("2026-01"));

} // namespace Seed

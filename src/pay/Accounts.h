#pragma once
// The pay accounts (table gejung): the allowances and deductions every line of a pay record refers
// to. Reading and searching the register, the one-name-per-account rule, adding and changing one
// account, and deleting accounts that no pay line uses. Code 1 is a reserved row that no list
// shows; codes 2 to 6 and the long-term care row are the statutory deductions.
//
// Every function works on the connection it is given, times its statements into the SQL log and
// throws kw::db::DbException when the database refuses; the windows word the messages.
#include "core/db/BoundQuery.h"
#include "platform/db/Connection.h"
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace kw::pay {

// Reserved and statutory account codes.
enum AccountCode : long {
    kReservedAccount = 1,
    kPensionAccount = 2,       // 국민연금
    kHealthAccount = 3,        // 건강보험
    kEmploymentAccount = 4,    // 고용보험
    kIncomeTaxAccount = 5,     // 소득세
    kLocalTaxAccount = 6       // 지방소득세
};
// Name of the long-term care row, a statutory deduction with a code above 6.
QString CareAccountName();

// Codes 1 to 6 are never deleted.
constexpr bool IsProtectedAccount(long code) { return code >= kReservedAccount && code <= kLocalTaxAccount; }

enum AccountSection { SectionAllowance = 0, SectionDeduction = 1 };
// The register's section filter: its option buttons 수당 / 공제 / 전체.
enum SectionFilter { FilterAllowances = 0, FilterDeductions = 1, FilterAll = 2 };

struct Account {
    long code = 0;
    QString slist;              // name, unique over the table
    QString bigo;               // calculation rule printed on statements
    int isection = 0;           // 0 allowance, 1 deduction
    int freetax = 0;            // tax type of an allowance, 0..4
    double ipercent = 0;        // rate in percent of a statutory deduction
    int isystem = 0;            // 1 for the statutory rows
    int iord = 0;
    int regularpay = 0;         // counts into the ordinary hourly wage
    int specificationhidden = 0;  // the printed statement leaves the rule out
};

// The five tax types of an allowance, by code 0..4, as the editor lists them.
QStringList TaxTypeTexts();

// A rate as the windows show it: 4.05 gives "4.05", 4.5 gives "4.5", 0 gives "0".
QString RateText(double rate);
// A typed rate: blanks around it allowed, "" reads as 0. False when the text is no number.
bool ParseRate(const QString& text, double* rate);
// Column 2 of the register: the remark, or for a statutory row "적용률 : <rate>%".
QString RegisterMemo(const Account& a);

// The register's query: accounts whose name or remark contains text, the reserved row left out,
// filtered by section, deductions first and each section by code.
kw::core::BoundQuery AccountListSql(const QString& text, int filter);
QVector<Account> ListAccounts(kw::db::Connection& cn, const QString& text, int filter);
std::optional<Account> LoadAccount(kw::db::Connection& cn, long code);

// True when no account (reserved and statutory rows included) has exactly this name.
bool NameOnly(kw::db::Connection& cn, const QString& name);

// What the editor writes.
struct AccountInput {
    QString name;
    QString remark;
    int section = SectionAllowance;
    int freetax = 0;
    double rate = 0;
    int regularpay = 0;
    int specificationhidden = 0;
};
// Inserts one account (isystem and iord keep 0); returns its new code, 0 when no row was written.
long InsertAccount(kw::db::Connection& cn, const AccountInput& in);
// Changes one account; regularpay is written only for an allowance. Returns the rows changed.
long UpdateAccount(kw::db::Connection& cn, long code, const AccountInput& in);

// Why an account cannot be deleted.
enum class DeleteRefusal {
    None,
    NoSelection,   // code 0: nothing chosen
    Protected,     // codes 1 to 6
    InUse,         // a pay line (gejunglist.gcode) uses it
    NotFound       // the delete removed no row
};
DeleteRefusal CheckAccountDeletable(kw::db::Connection& cn, long code);

struct DeleteResult {
    QVector<long> deleted;                        // codes removed, in the order given
    DeleteRefusal refusal = DeleteRefusal::None;  // the first refusal; then nothing was deleted
    long refusedCode = 0;
};
// Deletes the accounts in one transaction: when any of them is protected, in use or gone, none is
// deleted and the result names the first such code.
DeleteResult DeleteAccounts(kw::db::Connection& cn, const QVector<long>& codes);

} // namespace kw::pay

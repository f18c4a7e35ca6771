#pragma once
// One row of the staff table as the program reads and writes it, and the operations on single
// employees: load, insert or update, hide, restore, delete with the personnel detail rows, and the
// this-month pay of the staff list. Other parts of the program read employees through
// LoadStaffRecord and ListStaff instead of writing their own queries.
//
// Failures of the database are thrown as kw::db::DbException; the windows show the boxes.
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace kw::staff {

struct StaffRecord {
    long code = 0;              // AutoNumber key, 0 for a record not yet stored
    QString sacode;             // employee number
    QString hname;              // name
    QString cname;              // name in Chinese characters
    QString ename;              // name in Latin letters
    QString staff_id;           // resident registration number "000000-0000000"
    QString hp, tel, fax;
    QString zipcode, add1, add2;
    QString email;
    QString bigo;               // memo
    QString outreason;          // reason for leaving
    QString style;              // " ", "정규직", "비정규직"
    QString sex;                // " ", "남", "여"
    QString blood;              // " ", "A형", ...
    QString marry;              // " ", "미 혼", "기 혼", "기 타"
    long f_gubun = 1, f_station = 1, f_promotion = 1;
    QString staff_in, staff_out, suendday, birth, etcday, marryday;   // "YYYY-MM-DD" or ""
    QString picload;            // photo path
    int birthsm = 0;            // 1: the birthday is lunar
    int etcsm = 0;              // 1: the wedding anniversary (marryday) is lunar
    int marrysm = 0;            // 1: the other anniversary (etcday) is lunar
    int paynum = 0;             // 0 annual, 1 monthly, 2 hourly
    QString payselect;          // "연봉", "월급", "시급": the word of paynum
    double payyear = 0;
    double yeardiv = 12;
    double basicyear = 0;       // monthly base of the annual type
    double basicmon = 0;
    double basictime = 0;
    double paytime = 0;         // average working hours per month
    // The counts, the grade and the card number's first part are held as doubles, as read: a
    // value no box can hold (a damaged row) stays what it is instead of wrapping into another number.
    double gugmin = 0;          // national-pension grade (taxlist.code), 0 none
    double gugnum = 0;          // national-pension base
    double gugnum1 = 0;         // health-insurance card number, two parts
    double gugnum2 = 0;
    int goyong = 0;             // 1 national pension, 2 health, 4 employment
    QString bank, bankself, banknum;
    int wife = 0;
    double children = 0;
    double family = 0;
    int poptax = 0;             // 1 income tax applies
    int quitjob = 0;            // 1 leaving settled
    int in_retire_pay = 0;
    std::array<double, 4> notax{0, 0, 0, 0};   // transport, meal, childcare, position allowances
    int regularpay = 0;
    int thismonthyn = 0;
    // Read only here: written by the staff list.
    int hidden = 0;
    double thismonthtotal = 0;

    bool operator==(const StaffRecord&) const = default;
};

// The word stored in payselect for a pay type, "" for another number.
QString PaySelectWord(int paynum);

// The resident number as the editor stores it: "000000-0000000" when the text is a valid number,
// typed with or without its dash; any other text as it stands.
QString StoredStaffId(const QString& typed);
// The column expression and value that compare a resident number without its dashes, so that a
// number typed without the dash finds the same number stored with it (and the reverse).
QString StaffIdCompareColumn();
QString StaffIdCompareValue(const QString& number);

// A number of a record that its field can't hold: the field's column, its caption and the value as read.
struct StaffValueNotHeld {
    QString column;
    QString caption;
    double value = 0;
    // "[<caption>]의 값 <value>은(는) 이 항목에 저장할 수 없는 값입니다." and a line asking to type it again.
    QString message() const;
};
// The first number of the record (in the order the editor shows them) that its field can't hold:
// a count, grade or card part longer than its box's digits, an amount or hours of 1E+15 and more
// or no finite number. Only columns for which `checked` answers true are looked at (all without
// it). nullopt when every number looked at is held.
std::optional<StaffValueNotHeld> FirstStaffValueNotHeld(const StaffRecord& r,
                                                        const std::function<bool(const QString& column)>& checked = {});

// Loads the employee; false (record untouched) when no row has the code.
bool LoadStaffRecord(long code, StaffRecord& rec);

// The employee number of a save is held by another employee (saved from another PC meanwhile).
struct StaffNumberTakenError {
    QString sacode;
    // "『<number>』는 이미 등록된 사원코드입니다."
    QString message() const;
};

// Writes the record: an INSERT when insert is true (rec.code then receives the new code), else an
// UPDATE of the row rec.code. payselect is written as the word of paynum. Returns the number of
// rows written (0: the row to update is gone). Every value is bound; a text is stored up to a NUL.
// Inside its write transaction it checks that no other employee holds the employee number (an empty
// number is not compared) and throws StaffNumberTakenError when one does, writing nothing.
long SaveStaffRecord(StaffRecord& rec, bool insert);

// True when another employee (code other than exceptCode) has this employee number.
bool StaffNumberTaken(const QString& sacode, long exceptCode);

// Sets hidden to 1 (hide) or 0 (restore). Returns the rows changed.
long SetStaffHidden(long code, bool hidden);

// Deletes the employee and the employee's personnel detail rows in one transaction. Returns the
// staff rows deleted (0 when the employee is gone; then nothing is deleted). Refuses code 1.
long DeleteStaff(long code);
// The tables whose rows belong to an employee through scode (the personnel detail sheet).
const QStringList& StaffDetailTables();

// Stores the this-month pay of the staff list. Returns the rows changed.
long SaveThisMonthTotal(long code, double amount);

// A short line per employee for pickers: code, number, name, department and position names.
struct StaffBrief {
    long code = 0;
    QString sacode;
    QString hname;
    QString bname;
    QString pname;
    QString payselect;
    int hidden = 0;
    int quitjob = 0;
};
// The employees other than the reserved row, in department, position and number order; hidden
// employees only with includeHidden, former employees (quitjob) only with includeQuit.
QList<StaffBrief> ListStaff(bool includeHidden = false, bool includeQuit = true);

} // namespace kw::staff

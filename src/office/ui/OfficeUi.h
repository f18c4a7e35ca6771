#pragma once
// What the cash book and schedule windows share: the main connection, the data layer's words for a
// failed statement, the settlement-type drop-down, and small widget builders.
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include <QString>
#include <functional>

class HCDate;
class QComboBox;
class QPushButton;
class QWidget;
namespace kw::spread { class fpSpread; }

// Set by the account-title picker: False only when it closed itself because no title was listed
// and the clerk declined to register one.
extern bool g_bAcntPickerOK;

namespace kw::office {

// The open main connection. Throws kw::db::DbException when no database is open.
kw::db::Connection& MainDb();

// The data layer's box for a failed statement ("Error <number>: <description>", or the read-only
// message for a write on a read-only database); the error stays the current error for ShowError.
void ReportDbFailure(const std::exception& e);

// Fills a drop-down with "전체" (item data 0) and the settlement types of a section (code as item
// data), and selects "전체". A failed query is reported and leaves "전체" alone.
void FillSTLDtl(QComboBox* combo, long section);

// A button of the windows: caption, object name, no default-button behaviour.
QPushButton* MakeButton(QWidget* parent, const QString& caption, const QString& name);

// A period box of the cash-book windows: the program's date box ("YYYY-MM-DD" typed whole over
// the date it shows, the date message for what is no date), never left empty.
HCDate* MakePeriodBox(QWidget* parent, const QString& name);
// A period box's date as "yyyy-MM-dd".
QString DateText(const HCDate* box);
// The period line of a printed cash-book list: "( 검색기간: <from> - <to> )".
QString PeriodCaption(const HCDate* from, const HCDate* to);
// The quick period choices: opens the period picker on the two dates and takes its period when the
// clerk confirms it.
void PickEasyPeriod(QWidget* parent, HCDate* from, HCDate* to);
// The keys of the cash-book list dialogs: F5 refills, F7 prints, F8 exports, and Esc is swallowed so
// that the dialog closes only by its button. False for any other key.
bool ListDialogKey(int key, const std::function<void()>& refresh, const std::function<void()>& print,
                   const std::function<void()>& excel);

} // namespace kw::office

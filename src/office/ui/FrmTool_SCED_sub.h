#pragma once
// "스케줄 추가 및 수정": the schedule entries of one day (its own and the repeating entries that fall
// on it), with the fields of one entry above the list: time, note, repeat kind. Adds, changes,
// marks done and deletes; g_bScheduleChanged tells the calendar to redraw.
#include "controls/ControlSupport.h"
#include <QDate>
#include <QDialog>
#include <QPointer>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
namespace kw::controls { class UpDown; }
namespace kw::spread { class fpSpread; }

class FrmTool_SCED_sub : public QDialog {
    Q_OBJECT
public:
    explicit FrmTool_SCED_sub(QWidget* parent = nullptr);

    enum Col { colDone = 1, colTime, colKind, colNote, colSeq, colCount = colSeq };

    // The day to show; startNew: ready for a new entry.
    void setDate(const QDate& date, bool startNew);
    void RefreshSheet();
    void LoadEntryRow(int row);
    void btnNew_Click();
    bool btnSave_Click();
    void btnRecDel_Click();
    long entrySeq() const { return m_lEntrySeq; }
    // True when a close would drop typing: the note of a new entry, or a listed entry's time, note
    // or repeat kind changed and not saved.
    bool holdsUnsavedEntries() const;
    // 닫기 and Esc: with unsaved typing the clerk is asked first; 아니요 keeps the window.
    void CloseAsking();
    // A move away from the entry in the fields (another row of the list, another day, 신규): with
    // unsaved typing the clerk is asked first, one question; true for 예 (the typing is dropped) or
    // nothing to drop. 아니요 gives false and puts the keys back in the field being typed.
    bool mayLeaveEntry(const QString& question);

    QCheckBox* chkDate = nullptr;
    QLineEdit* TxtTime[2] = {};
    kw::controls::UpDown* UpDown1[2] = {};
    QPushButton* btnNew = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnRecDel = nullptr;
    QPushButton* btnClose = nullptr;
    QPlainTextEdit* txtMemo = nullptr;
    QRadioButton* optCycle[3] = {};
    QDateEdit* DTPicker1 = nullptr;
    kw::spread::fpSpread* spList = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void ClearMemo();
    // The day lists entries (its own or repeating ones): the list then replaces the fields when it
    // moves there; a day without any keeps them.
    bool dayHasEntries(const QDate& day) const;
    // Another 검색일 in the box, typed, stepped or picked from its calendar: lists it, first asking
    // when it would drop typing (아니요 puts the listed day back).
    void dayChosen();
    // The keys back in the box the clerk was typing in (the note box when none), where the caret was.
    void backToTyping();
    // The fields as a save would store them: time, note and repeat kind.
    QString fieldsAsSaved() const;
    // What the fields show of a listed entry, as stored: typing is what differs from it.
    void rememberShownEntry() { m_shownEntry = fieldsAsSaved(); }
    void stepTime(int index, int step);
    // A time box holds an hour 0..23 (index 0) or a minute 0..59 (index 1).
    bool timeBoxInRange(int index) const;
    // Says which range the box takes and puts the focus back into it.
    void refuseTimeBox(int index);
    void timeEnabled();
    void doneToggled(int row, bool ticked);

    long m_lEntrySeq = 0;
    bool m_bFirstActivate = true;
    bool m_bFilling = false;
    bool m_bTimeRefusing = false;   // a time box's range message is showing
    bool m_bAskingMove = false;     // the question of a move away from typing is showing
    kw::controls::FocusPresence m_timeFocus[2];
    QString m_sCaption;
    QString m_shownEntry;
    QDate m_listedDay;                  // the day the list shows
    QWidget* m_dayCalendar = nullptr;   // the date box's calendar popup
    QDate m_dayBeforeCalendar;          // the box's day when its calendar opened
    bool m_bDayPicked = false;          // a day was clicked or taken with Enter in the open calendar
    QPointer<QWidget> m_typingField;    // the note or time box that last had the keys
};

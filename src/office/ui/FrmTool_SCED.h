#pragma once
// "스케줄": the schedule calendar. A child window of the main window showing one month as six weeks,
// each a row of day numbers above a row of entry lines (monthly and yearly repeats on every
// matching day), with a clock line, month and year navigation, the done filter, the delete of a
// whole day and the day editor.
#include "office/Schedule.h"
#include <QDate>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
namespace kw::controls { class UpDown; }
namespace kw::spread { class fpSpread; }

// Set by the day editor: True after a save, delete or done mark there; the calendar redraws.
extern bool g_bScheduleChanged;

class FrmTool_SCED : public QWidget {
    Q_OBJECT
public:
    explicit FrmTool_SCED(QWidget* parent = nullptr);

    void DrawCalendar(int year, int month);
    // The date of a cell of the shown month (a grey cell: the neighbouring month's day).
    QDate CellToDate(int col, int row) const;
    void SelectTodayCell();
    // Deletes every entry of the active day after the question.
    void btnRecDel_Click();
    void btnToday_Click();
    void btnMoveMonth_Click(int index);
    // Runs the day editor for a date and redraws when it stored something.
    void OpenDayEditor(const QDate& date, bool startNew);
    int shownYear() const;
    int shownMonth() const;
    const kw::office::MonthLayout& layout() const { return m_layout; }
    // The clock line as shown.
    static QString ClockText(const QDateTime& now);

    QPushButton* btnMoveMonth[2] = {};
    QLineEdit* txtYear = nullptr;
    kw::controls::UpDown* udYear = nullptr;
    QComboBox* cmbMonth = nullptr;
    QCheckBox* chkhide = nullptr;
    QCheckBox* chkShowmsg = nullptr;
    QLabel* lblToday = nullptr;
    QPushButton* btnToday = nullptr;
    QPushButton* btnList = nullptr;
    QPushButton* btnRecDel = nullptr;
    QPushButton* btnClose = nullptr;
    kw::spread::fpSpread* spList = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void RefreshSheet(const QDate& first, const QDate& last);
    void AddCellLine(int col, int row, const QString& line);
    void redraw();
    void tick();
    void stepYear(int step);
    void fitGrid();

    kw::office::MonthLayout m_layout;
    bool m_bUpKey = false;
};

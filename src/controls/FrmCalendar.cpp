/*
 * A modal date picker: a Korean-locale month view that starts weeks on Sunday, preselects today
 * and sizes the window to itself. setText moves the selection to a given date. A click, or Enter
 * on the month view or on one of its children, stores the day in m_text and accepts. Escape
 * rejects and leaves m_text as it was. The dialog filters the key presses of the month view and of
 * each of its children that exists at construction, before the calendar handles them.
 */
#include "controls/FrmCalendar.h"
#include "controls/ControlSupport.h"
#include "platform/os/Clock.h"
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QTextCharFormat>
#include <QVBoxLayout>

using namespace kw::controls;

FrmCalendar::FrmCalendar(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FrmCalendar"));
    setWindowTitle(QStringLiteral("날짜 선택"));
    MonthView1 = new QCalendarWidget(this);
    MonthView1->setObjectName(QStringLiteral("MonthView1"));
    MonthView1->setLocale(QLocale(QLocale::Korean, QLocale::SouthKorea));
    MonthView1->setFirstDayOfWeek(Qt::Sunday);
    MonthView1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    MonthView1->setGridVisible(false);
    {
        // Sundays red, Saturdays blue.
        QTextCharFormat sat = MonthView1->weekdayTextFormat(Qt::Saturday);
        sat.setForeground(QColor(0, 0, 255));
        MonthView1->setWeekdayTextFormat(Qt::Saturday, sat);
    }
    // Enter with no setText call picks today; m_text stays empty until setText or a pick.
    MonthView1->setSelectedDate(kw::os::today());
    MonthView1->installEventFilter(this);
    // Key presses arrive at the focused inner child rather than the calendar widget, so each child
    // present now is filtered too; children created later are not.
    for (QWidget* w : MonthView1->findChildren<QWidget*>()) w->installEventFilter(this);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(MonthView1);
    // Only a click picks and closes; arrow keys just move the selection until Enter.
    connect(MonthView1, &QCalendarWidget::clicked, this, &FrmCalendar::pick);
    // The window just fits the month view.
    setFixedSize(MonthView1->sizeHint());
}

void FrmCalendar::setText(const QString& text)
{
    // Text that holds no date is ignored: m_text and the selection keep their previous values.
    if (!isDateText(text)) return;
    m_text = text;
    MonthView1->setSelectedDate(dateFromText(text));
}

void FrmCalendar::pick(const QDate& d)
{
    // The picked day, in dateToText form, replaces whatever setText stored.
    m_text = dateToText(d);
    accept();
}

bool FrmCalendar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            pick(MonthView1->selectedDate());
            return true;
        }
        if (ke->key() == Qt::Key_Escape) {
            // m_text is untouched, so Text() still returns the starting date.
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

#pragma once
// FrmCalendar: the calendar popup "날짜 선택" of the date controls. The caller writes the starting
// date to Text, places the popup, shows it modally and reads Text back: the picked day as
// "YYYY-MM-DD", or the starting date when the popup was closed without a pick.
#include <QDialog>

class QCalendarWidget;

class FrmCalendar : public QDialog {
    Q_OBJECT
public:
    explicit FrmCalendar(QWidget* parent = nullptr);

    QCalendarWidget* MonthView1;

    QString Text() const { return m_text; }
    // Taken only when it holds a date: stored as given and shown in the month view.
    void setText(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pick(const QDate& d);
    QString m_text;
};

#pragma once
// HCDate: the one-line date input. A masked box "YYYY-MM-DD" with a calendar button beside it; it
// fills in today when entered without a date, refuses an impossible date when left (the date
// message, then the focus back), and moves the focus with Enter and the Up and Down arrows.
#include "controls/ControlSupport.h"
#include "controls/DateParts.h"
#include <QWidget>

namespace kw::controls { class PropBag; }

class HCDate : public QWidget {
    Q_OBJECT
public:
    using OleColor = kw::controls::OleColor;
    explicit HCDate(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    kw::controls::DateMaskBox* meDate;
    QToolButton* cmdCaln;

    qint32 ForeColor() const { return m_foreColor; }
    void setForeColor(qint32 c) { m_foreColor = c; }
    short BackStyle() const { return m_backStyle; }
    void setBackStyle(short v) { m_backStyle = v; }
    short BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(short v) { m_borderStyle = v; }
    void Refresh() {}
    // "YYYY-MM-DD", "" for an empty box (a half-typed text as typed).
    QString Text() const;
    // A date is written "YYYY-MM-DD"; anything else empties the box. No message.
    void setText(const QString& text);
    void ToDay();
    bool Enabled() const { return meDate->isEnabled(); }
    void setEnabled(bool on);
    QWidget* hwnd() const { return const_cast<HCDate*>(this); }
    bool FocusEffect() const { return m_focusEffect; }
    void setFocusEffect(bool on) { m_focusEffect = on; }
    OleColor FocusEffectParam() const { return m_focusEffectParam; }
    void setFocusEffectParam(OleColor c) { m_focusEffectParam = c; }
    OleColor BackColor() const { return m_backColor; }
    void setBackColor(OleColor c);
    QFont Font() const { return meDate->font(); }
    void setFont(const QFont& f);
    bool AutoTab() const { return meDate->autoTab; }
    void setAutoTab(bool on) { meDate->autoTab = on; }
    bool AllowEmpty() const { return m_allowEmpty; }
    void setAllowEmpty(bool on) { m_allowEmpty = on; }

    void SetFocus() { meDate->setFocus(Qt::OtherFocusReason); }
    // Opens the calendar popup as the calendar button does.
    void cmdCaln_Click();
    // The check of a window's save that stores the box's date, whether or not the box was left: true
    // when the box holds a date or nothing; for a text that is no date, the date message, the focus
    // back into the box as its leaving check gives it (today in place of the text where an empty box
    // is not allowed) and false, and the save stores nothing.
    bool CheckDateForSave();

    void UserControl_ReadProperties(const kw::controls::PropBag& bag);
    void UserControl_WriteProperties(kw::controls::PropBag& bag) const;

    // The box's background as now shown.
    OleColor ShownBackColor() const { return m_shownBack; }

signals:
    void KeyDown(short& KeyCode, short& Shift);
    void KeyPress(short& KeyAscii);
    void KeyUp(short& KeyCode, short& Shift);
    void Change();
    void DateClick();
    void GotFocus();
    void LostFocus();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    // The arrival work: the focus colour, and today into an empty box unless empty is allowed. A text
    // the clerk typed or dropped that is no date stays for the leaving check, whose date message
    // (`afterMessage`) then has today take its place.
    void boxEntered(bool afterMessage = false);
    void boxLeft();
    void paintBox(OleColor c);

    qint32 m_foreColor = 0;
    short m_backStyle = 0;
    short m_borderStyle = 0;
    bool m_allowEmpty = false;
    bool m_focusEffect = false;
    OleColor m_focusEffectParam = kw::controls::kDefaultFocusColor;
    OleColor m_backColor = kw::controls::kSysWindowBack;
    OleColor m_shownBack = kw::controls::kSysWindowBack;
};

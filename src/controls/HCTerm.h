#pragma once
// HCTerm: the from-to period input of the list windows' search strips. Two date strips (a masked
// "YYYY-MM-DD" box, a one-day stepper and a calendar button each) and between them the quick-pick
// button "▼" that opens FrmEasyDate. Leaving the from box raises a to date that lies before it.
#include "controls/ControlSupport.h"
#include "controls/DateParts.h"
#include <QWidget>
#include <array>

class QFrame;
class QPushButton;

namespace kw::controls { class FocusMoveGate; class PropBag; }

class HCTerm : public QWidget {
    Q_OBJECT
public:
    using OleColor = kw::controls::OleColor;
    explicit HCTerm(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    std::array<kw::controls::DateMaskBox*, 2> meDate{};
    std::array<kw::controls::UpDown*, 2> udMvDay{};
    std::array<QToolButton*, 2> cmdCaln{};
    std::array<QFrame*, 2> RectRound{};
    QPushButton* cmdAdvn;

    qint32 ForeColor() const { return m_foreColor; }
    void setForeColor(qint32 c) { m_foreColor = c; }
    short BackStyle() const { return m_backStyle; }
    void setBackStyle(short v) { m_backStyle = v; }
    short BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(short v) { m_borderStyle = v; }
    void Refresh() {}
    // The from and to dates, "YYYY-MM-DD" or "" for an empty box.
    QString Text1() const { return boxValue(0); }
    void setText1(const QString& text) { writeValue(0, text); }
    QString Text2() const { return boxValue(1); }
    void setText2(const QString& text) { writeValue(1, text); }
    // Where the quick-pick popup opens: 0 left edges aligned, 1 right edges aligned, 2 centred.
    short EasyDateShowPos() const { return m_easyDateShowPos; }
    void setEasyDateShowPos(short v) { m_easyDateShowPos = v; }
    void ToDay();
    void ThisMonth();
    void ThisYear();
    QWidget* hwnd() const { return const_cast<HCTerm*>(this); }
    bool FocusEffect() const { return m_focusEffect; }
    void setFocusEffect(bool on) { m_focusEffect = on; }
    OleColor FocusEffectParam() const { return m_focusEffectParam; }
    void setFocusEffectParam(OleColor c) { m_focusEffectParam = c; }
    QFont Font() const { return meDate[0]->font(); }
    void setFont(const QFont& f);
    bool AutoTab() const { return m_autoTab; }
    void setAutoTab(bool on);
    bool AllowEmpty() const { return m_allowEmpty; }
    void setAllowEmpty(bool on) { m_allowEmpty = on; }

    void SetFocus() { meDate[0]->setFocus(Qt::OtherFocusReason); }

    // The buttons' work, as a click runs it.
    void cmdCaln_Click(int index);
    void cmdAdvn_Click();
    void udMvDay_Step(int index, int step);

    void UserControl_ReadProperties(const kw::controls::PropBag& bag);
    void UserControl_WriteProperties(kw::controls::PropBag& bag) const;

    // A box's background as now shown.
    OleColor ShownBackColor(int index) const { return m_shownBack[size_t(index)]; }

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
    QString boxValue(int i) const;
    void writeValue(int i, const QString& text);
    // The arrival work of box i: the focus colour, and today into an empty box unless empty is
    // allowed; a text that is no date is left to the leaving check, after whose date message
    // (`afterMessage`) today takes its place.
    void boxEntered(int i, bool afterMessage = false);
    // focusLeft: the box has lost the focus (its return then runs the entering work); false for the
    // check before a move inside the period box, after which the focus never left.
    bool checkBox(int i, bool focusLeft);
    void paintBox(int i, OleColor c);

    qint32 m_foreColor = 0;
    short m_backStyle = 0;
    short m_borderStyle = 0;
    short m_easyDateShowPos = 0;
    bool m_autoTab = true;
    bool m_allowEmpty = false;
    bool m_focusEffect = false;
    OleColor m_focusEffectParam = kw::controls::kDefaultFocusColor;
    std::array<OleColor, 2> m_shownBack{kw::controls::kSysWindowBack, kw::controls::kSysWindowBack};
    kw::controls::FocusMoveGate* m_gate;
    bool m_inside = false;   // the focus is in one of the two boxes
};

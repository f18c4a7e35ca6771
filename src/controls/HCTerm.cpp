/*
 * Builds a from-to period control out of two date strips and a quick-pick button between them that
 * opens FrmEasyDate. Each strip has a frame, a masked box, an UpDown stepper and a calendar
 * button. Every box passes its key and change signals on. m_inside makes GotFocus and LostFocus
 * fire once for the whole control, not once per box. A FocusMoveGate runs checkBox before the
 * focus moves between the parts, and leaving a box runs checkBox as well. Checking the from box
 * copies its text into the to box when the to box sorts lower. ToDay, ThisMonth and ThisYear write
 * both boxes directly, and the stored Text1 and Text2 default to today's date.
 */
#include "controls/HCTerm.h"
#include "controls/FocusValidation.h"
#include "controls/FrmEasyDate.h"
#include "controls/PropBag.h"
#include "core/ui/Units.h"
#include "platform/os/Clock.h"
#include <QApplication>
#include <QFrame>
#include <QPushButton>

using namespace kw::controls;
using kw::ui::twipsToPx;

HCTerm::HCTerm(QWidget* parent) : QWidget(parent)
{
    // The frames are created before the boxes, and later siblings stack above earlier ones, so the
    // boxes are drawn over their frames.
    for (int i = 0; i < 2; ++i) {
        QFrame* rect = makeDateStripFrame(this);
        rect->setObjectName(QStringLiteral("RectRound_%1").arg(i));
        RectRound[size_t(i)] = rect;
    }
    cmdAdvn = new QPushButton(QStringLiteral("▼"), this);
    cmdAdvn->setObjectName(QStringLiteral("cmdAdvn"));
    // The quick-pick button never takes the focus and is no auto-default button, so clicking it or
    // pressing Enter leaves the focus in the boxes.
    cmdAdvn->setFocusPolicy(Qt::NoFocus);
    cmdAdvn->setAutoDefault(false);
    {
        QPalette p = cmdAdvn->palette();
        p.setColor(QPalette::Button, toQColor(0x0080FF));
        cmdAdvn->setPalette(p);
    }
    for (int i = 0; i < 2; ++i) {
        auto* box = new DateMaskBox(this);
        box->setObjectName(QStringLiteral("meDate_%1").arg(i));
        box->setFrame(false);   // the strip's rectangle frames it; the font is the hosting window's
        auto* ud = new UpDown(this);
        ud->setObjectName(QStringLiteral("udMvDay_%1").arg(i));
        QToolButton* cal = makeCalendarButton(this);
        cal->setObjectName(QStringLiteral("cmdCaln_%1").arg(i));
        meDate[size_t(i)] = box;
        udMvDay[size_t(i)] = ud;
        cmdCaln[size_t(i)] = cal;

        connect(box, &DateMaskBox::KeyDown, this, &HCTerm::KeyDown);
        connect(box, &DateMaskBox::KeyPress, this, &HCTerm::KeyPress);
        connect(box, &DateMaskBox::KeyUp, this, &HCTerm::KeyUp);
        connect(box, &QLineEdit::textChanged, this, &HCTerm::Change);
        // GotFocus fires only when the focus comes from outside the control. Tabbing from the from
        // box to the to box finds m_inside already true, so it stays silent.
        connect(box, &DateMaskBox::entered, this, [this, i] {
            boxEntered(i);
            if (!m_inside) {
                m_inside = true;
                emit GotFocus();
            }
        });
        connect(box, &DateMaskBox::left, this, [this, i] {
            if (m_focusEffect) paintBox(i, kWhite);
            // Passing true means a refused box gets the arrival work when the focus returns to it.
            if (!FocusValidation::busy()) checkBox(i, true);
            // The host hears of leaving when the focus goes out of the period box, not between its boxes.
            QWidget* now = QApplication::focusWidget();
            // The widget focused at this moment decides. Moving to the to box or the stepper keeps
            // m_inside set, so only leaving the whole control emits LostFocus.
            if (m_inside && !(now && isAncestorOf(now))) {
                m_inside = false;
                emit LostFocus();
            }
        });
        // Each stepper click moves its own box by one day, up or down.
        connect(ud, &UpDown::UpClick, this, [this, i] { udMvDay_Step(i, 1); });
        connect(ud, &UpDown::DownClick, this, [this, i] { udMvDay_Step(i, -1); });
        connect(cal, &QToolButton::clicked, this, [this, i] { cmdCaln_Click(i); });
        paintBox(i, kSysWindowBack);
    }
    connect(cmdAdvn, &QPushButton::clicked, this, &HCTerm::cmdAdvn_Click);
    // Tabbing goes from the from box to the to box. The proxy makes the from box the control's
    // entry point.
    setTabOrder(meDate[0], meDate[1]);
    setFocusProxy(meDate[0]);
    setFocusPolicy(Qt::StrongFocus);

    // The check of a box runs before the focus moves to another part of the period box: a box
    // that holds no date keeps the focus.
    m_gate = new FocusMoveGate(this, [this](QWidget* box) { return checkBox(box == meDate[1] ? 1 : 0, false); });
    // Both boxes are checked boxes. The steppers, the calendar buttons and the quick-pick button
    // are added as parts, so a move to them is gated too.
    for (auto* b : meDate) m_gate->addBox(b);
    for (int i = 0; i < 2; ++i) {
        m_gate->addPart(udMvDay[size_t(i)]);
        m_gate->addPart(cmdCaln[size_t(i)]);
    }
    m_gate->addPart(cmdAdvn);

    // A newly placed period box starts with today in both boxes.
    ToDay();
    resize(sizeHint());
}

void HCTerm::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    const int W = width();
    const int H = height();
    const int advnW = twipsToPx(240);
    // The quick-pick button is 240 twips wide with 30 twips on each side, and the strips split the
    // rest. For example, at W=300 px, with 240 twips as 16 px and 60 twips as 4 px,
    // stripW=(300-16-4)/2=140. Strip 1 then starts at 160 and the button at 142. Integer division
    // can leave one pixel unused at the right.
    const int stripW = (W - advnW - twipsToPx(60)) / 2;
    RectRound[0]->setGeometry(0, 0, stripW, H);
    RectRound[1]->setGeometry(advnW + stripW + twipsToPx(60), 0, stripW, H);
    // placeDateStrip lays each box, stepper and calendar button inside its frame's rectangle.
    for (size_t i = 0; i < 2; ++i) placeDateStrip(RectRound[i]->geometry(), meDate[i], udMvDay[i], cmdCaln[i]);
    cmdAdvn->setGeometry(stripW + twipsToPx(30), 0, advnW, H);
}

QString HCTerm::boxValue(int i) const
{
    const DateMaskBox* b = meDate[size_t(i)];
    return b->isEmptyMask() ? QString() : b->boxText();
}

void HCTerm::writeValue(int i, const QString& text)
{
    meDate[size_t(i)]->writeBox(isDateText(text) ? dateToText(dateFromText(text)) : QString());
}

void HCTerm::ToDay()
{
    meDate[0]->writeBox(dateToText(kw::os::today()));
    // The to box copies the from box's text, so both show the same date.
    meDate[1]->writeBox(meDate[0]->boxText());
}

void HCTerm::ThisMonth()
{
    const QDate t = kw::os::today();
    // The from box gets the first of the month and the to box today. On the first of a month both
    // boxes hold the same date.
    meDate[0]->writeBox(dateToText(QDate(t.year(), t.month(), 1)));
    meDate[1]->writeBox(dateToText(t));
}

void HCTerm::ThisYear()
{
    const QDate t = kw::os::today();
    meDate[0]->writeBox(dateToText(QDate(t.year(), 1, 1)));
    meDate[1]->writeBox(dateToText(t));
}

void HCTerm::setFont(const QFont& f)
{
    for (auto* b : meDate) b->setFont(f);
    updateGeometry();   // a whole date needs another width
}

void HCTerm::setAutoTab(bool on)
{
    // The flag is kept here as well as in each box, because AutoTab() and the stored property read
    // this copy.
    m_autoTab = on;
    for (auto* b : meDate) b->autoTab = on;
}

void HCTerm::paintBox(int i, OleColor c)
{
    m_shownBack[size_t(i)] = c;
    setRoleColor(meDate[size_t(i)], {QPalette::Base}, c);
}

void HCTerm::boxEntered(int i, bool afterMessage)
{
    if (m_focusEffect) paintBox(i, m_focusEffectParam);
    DateMaskBox* box = meDate[size_t(i)];
    // The same arrival rule as the one-box date control: today goes into an empty box, or after a
    // message into any box without a date, unless empty is allowed.
    if (!m_allowEmpty && (afterMessage ? !box->holdsDate() : box->isEmptyMask())) box->writeBox(dateToText(kw::os::today()));
}

bool HCTerm::checkBox(int i, bool focusLeft)
{
    DateMaskBox* box = meDate[size_t(i)];
    // An allowed empty box returns here, before the from-to comparison below.
    if (box->isEmptyMask() && m_allowEmpty) return true;
    bool ok = true;
    if (!box->holdsDate()) {
        // A refused move keeps the wrong text for correction; a box that was left gets it
        // replaced by the entering work when the focus comes back.
        std::function<void()> entered;
        // For a check before an inner move, entered stays empty, so no arrival work follows the
        // refusal.
        if (focusLeft) entered = [this, i] { boxEntered(i, true); };
        FocusValidation::refuse(box, [box] { box->refuseDate(); }, true, entered);
        ok = false;
    }
    // Leaving the from box raises a to date that sorts before it (the texts are compared).
    if (i == 0 && meDate[0]->boxText() > meDate[1]->boxText()) meDate[1]->writeBox(meDate[0]->boxText());
    return ok;
}

void HCTerm::udMvDay_Step(int index, int step) { meDate[size_t(index)]->stepDays(step); }

void HCTerm::cmdCaln_Click(int index)
{
    const bool differs = pickCalendarDate(meDate[size_t(index)], cmdCaln[size_t(index)]);
    boxEntered(index);
    if (differs) emit DateClick();
}

void HCTerm::cmdAdvn_Click()
{
    // A modal dialog parented to the window, seeded with both boxes' current texts.
    FrmEasyDate dlg(window());
    dlg.setText1(meDate[0]->boxText());
    dlg.setText2(meDate[1]->boxText());
    const QPoint p = mapToGlobal(QPoint(0, 0));
    const int popupW = dlg.width();
    switch (m_easyDateShowPos) {
    case 0: dlg.move(p.x(), p.y()); break;
    // Positions are relative to the control's top-left corner on screen. With width 300 and popup
    // 400, value 1 moves the popup 100 px left and value 2 moves it 50 px left. Any other value
    // keeps the dialog's own position.
    case 1: dlg.move(p.x() - (popupW - width()), p.y()); break;
    case 2: dlg.move(p.x() - (popupW - width()) / 2, p.y()); break;
    default: break;
    }
    dlg.exec();
    // Only an OK result writes back, and the dialog's texts go into the boxes without normalising.
    if (dlg.OK()) {
        meDate[0]->writeBox(dlg.Text1());
        meDate[1]->writeBox(dlg.Text2());
    }
    // The from box takes the focus whether or not OK was pressed, and then gets its arrival work.
    meDate[0]->setFocus(Qt::OtherFocusReason);
    boxEntered(0);
}

void HCTerm::UserControl_ReadProperties(const PropBag& bag)
{
    // Both Text defaults use one today value, so they always agree.
    const QString today = dateToText(kw::os::today());
    m_foreColor = qint32(bag.ReadProperty(QStringLiteral("ForeColor"), 0));
    m_backStyle = short(bag.ReadProperty(QStringLiteral("BackStyle"), 0));
    m_borderStyle = short(bag.ReadProperty(QStringLiteral("BorderStyle"), 0));
    meDate[0]->writeBox(bag.ReadProperty(QStringLiteral("Text1"), today));
    meDate[1]->writeBox(bag.ReadProperty(QStringLiteral("Text2"), today));
    m_allowEmpty = bag.ReadProperty(QStringLiteral("AllowEmpty"), false);
    m_focusEffect = bag.ReadProperty(QStringLiteral("FocusEffect"), false);
    m_focusEffectParam = bag.ReadProperty(QStringLiteral("FocusEffectParam"), qint64(kDefaultFocusColor));
    const QFont ambient = parentWidget() ? parentWidget()->font() : QApplication::font();
    // Goes through setFont and setAutoTab so both boxes get the value, not only the stored field.
    setFont(bag.ReadProperty(QStringLiteral("Font"), ambient));
    setAutoTab(bag.ReadProperty(QStringLiteral("AutoTab"), true));
    m_easyDateShowPos = short(bag.ReadProperty(QStringLiteral("EasyDateShowPos"), 0));
}

void HCTerm::UserControl_WriteProperties(PropBag& bag) const
{
    const QString today = dateToText(kw::os::today());
    bag.WriteProperty(QStringLiteral("ForeColor"), qint64(m_foreColor), qint64(0));
    bag.WriteProperty(QStringLiteral("BackStyle"), int(m_backStyle), 0);
    bag.WriteProperty(QStringLiteral("BorderStyle"), int(m_borderStyle), 0);
    bag.WriteProperty(QStringLiteral("Text1"), meDate[0]->boxText(), today);
    bag.WriteProperty(QStringLiteral("Text2"), meDate[1]->boxText(), today);
    bag.WriteProperty(QStringLiteral("AllowEmpty"), m_allowEmpty, false);
    bag.WriteProperty(QStringLiteral("FocusEffect"), m_focusEffect, false);
    bag.WriteProperty(QStringLiteral("FocusEffectParam"), qint64(m_focusEffectParam), qint64(kDefaultFocusColor));
    // Only the from box's font is stored. setFont gives both boxes the same font on reading.
    bag.WriteProperty(QStringLiteral("Font"), meDate[0]->font());
    bag.WriteProperty(QStringLiteral("AutoTab"), m_autoTab, true);
    bag.WriteProperty(QStringLiteral("EasyDateShowPos"), int(m_easyDateShowPos), 0);
}

QSize HCTerm::sizeHint() const
{
    // The control is at least 3930 twips wide, and never narrower than its minimum.
    return minimumSizeHint().expandedTo({twipsToPx(3930), 0});
}

QSize HCTerm::minimumSizeHint() const
{
    // Two strips, each a whole date with its stepper and calendar button (the layout of resizeEvent),
    // and the quick-pick button between them.
    const int box = qMax(meDate[0]->minimumSizeHint().width(), meDate[1]->minimumSizeHint().width());
    const int strip = box + twipsToPx(240) + twipsToPx(285) + twipsToPx(120);
    // Two strips plus the 240-twip quick-pick button and its 60 twips of gaps, matching
    // resizeEvent.
    const int width = 2 * strip + twipsToPx(240) + twipsToPx(60);
    // The height is at least 330 twips, or the box height plus 30 twips above and below.
    return {width, qMax(twipsToPx(330), meDate[0]->sizeHint().height() + 2 * twipsToPx(30))};
}

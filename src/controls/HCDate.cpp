/*
 * Builds a one-line date control from a DateMaskBox with a calendar button to its right. The box's
 * key and text-change signals are passed on as the control's own signals. Its focus signals first
 * run boxEntered or boxLeft and then emit GotFocus or LostFocus. Leaving the box with a text that
 * is no date goes to FocusValidation::refuse. CheckDateForSave runs the same check when a save
 * asks for it. Properties go to and from a PropBag, and each read uses the same default as its
 * write. m_shownBack holds the colour paintBox last applied.
 */
#include "controls/HCDate.h"
#include "controls/FocusValidation.h"
#include "controls/PropBag.h"
#include "core/ui/Units.h"
#include "platform/os/Clock.h"
#include <QApplication>

using namespace kw::controls;

HCDate::HCDate(QWidget* parent) : QWidget(parent)
{
    meDate = new DateMaskBox(this);
    meDate->setObjectName(QStringLiteral("meDate"));
    cmdCaln = makeCalendarButton(this);
    cmdCaln->setObjectName(QStringLiteral("cmdCaln"));
    // Focus sent to the control lands in the box, so tabbing in and SetFocus reach the text.
    setFocusProxy(meDate);
    setFocusPolicy(meDate->focusPolicy());
    // No font of its own: the box shows the hosting window's font until Font is set.

    connect(meDate, &DateMaskBox::KeyDown, this, &HCDate::KeyDown);
    connect(meDate, &DateMaskBox::KeyPress, this, &HCDate::KeyPress);
    connect(meDate, &DateMaskBox::KeyUp, this, &HCDate::KeyUp);
    connect(meDate, &QLineEdit::textChanged, this, &HCDate::Change);
    // boxEntered runs before GotFocus, so the host already sees today's date written into an empty
    // box.
    connect(meDate, &DateMaskBox::entered, this, [this] {
        boxEntered();
        emit GotFocus();
    });
    // The leaving check runs before the host hears LostFocus.
    connect(meDate, &DateMaskBox::left, this, [this] {
        boxLeft();
        emit LostFocus();
    });
    connect(cmdCaln, &QToolButton::clicked, this, &HCDate::cmdCaln_Click);
    paintBox(m_backColor);
    // The starting width is 1500 twips in pixels, and the height follows the box.
    resize(kw::ui::twipsToPx(1500), meDate->sizeHint().height());
}

void HCDate::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    const int btnW = kw::ui::twipsToPx(285);
    const int gap = kw::ui::twipsToPx(30);
    // The button keeps its fixed width at the right edge. The box gets what is left and is clamped
    // at 0, so on a too-narrow control the button simply starts at the gap.
    const int boxW = qMax(0, width() - btnW - gap);
    meDate->setGeometry(0, 0, boxW, height());
    cmdCaln->setGeometry(boxW + gap, 0, btnW, height());
}

// An empty mask reads as "". Any other content is returned as it stands, even a half-typed one.
QString HCDate::Text() const { return meDate->isEmptyMask() ? QString() : meDate->boxText(); }

void HCDate::setText(const QString& text)
{
    // A text that parses as a date is rewritten through dateFromText and dateToText into the box's
    // form. Anything else writes an empty string.
    meDate->writeBox(isDateText(text) ? dateToText(dateFromText(text)) : QString());
}

void HCDate::ToDay() { meDate->writeBox(dateToText(kw::os::today())); }

void HCDate::setEnabled(bool on)
{
    meDate->setEnabled(on);
    cmdCaln->setEnabled(on);
}

// Changes only the colour shown. setBackColor also stores the colour as the control's own.
void HCDate::paintBox(OleColor c)
{
    m_shownBack = c;
    setRoleColor(meDate, {QPalette::Base}, c);
}

void HCDate::setBackColor(OleColor c)
{
    m_backColor = c;
    paintBox(c);
}

void HCDate::setFont(const QFont& f)
{
    meDate->setFont(f);
    updateGeometry();   // a whole date needs another width
}

void HCDate::boxEntered(bool afterMessage)
{
    if (m_focusEffect) paintBox(m_focusEffectParam);
    if (m_allowEmpty) return;
    // After a refusal message the box may still hold a non-date text, so holdsDate decides. On a
    // normal arrival only an empty mask gets today, and a half-typed text is left for the leaving
    // check.
    if (afterMessage ? !meDate->holdsDate() : meDate->isEmptyMask()) ToDay();
}

void HCDate::boxLeft()
{
    if (m_focusEffect) paintBox(kWhite);
    if (FocusValidation::busy()) return;
    if (meDate->isEmptyMask() && m_allowEmpty) return;
    if (meDate->holdsDate()) return;
    // refuseDate is the refusal's action. boxEntered(true) then runs on return, putting today in
    // place of the bad text unless empty is allowed.
    FocusValidation::refuse(meDate, [this] { meDate->refuseDate(); }, true, [this] { boxEntered(true); });
}

bool HCDate::CheckDateForSave()
{
    // An empty box passes here even when AllowEmpty is false.
    if (meDate->isEmptyMask() || meDate->holdsDate()) return true;
    meDate->refuseDate();
    // Only an enabled, visible box can take the focus. Its window is activated first so the focus
    // actually lands.
    if (meDate->isEnabled() && meDate->isVisible()) {
        if (QWidget* win = window(); !win->isActiveWindow()) win->activateWindow();
        meDate->setFocus(Qt::OtherFocusReason);
    }
    // The focus comes back exactly as after the leaving check's message.
    boxEntered(true);
    return false;
}

void HCDate::cmdCaln_Click()
{
    // The picker's result only decides whether DateClick fires. The arrival work runs either way.
    const bool differs = pickCalendarDate(meDate, cmdCaln);
    boxEntered();
    if (differs) emit DateClick();
}

void HCDate::UserControl_ReadProperties(const PropBag& bag)
{
    m_foreColor = qint32(bag.ReadProperty(QStringLiteral("ForeColor"), 0));
    m_backStyle = short(bag.ReadProperty(QStringLiteral("BackStyle"), 0));
    m_borderStyle = short(bag.ReadProperty(QStringLiteral("BorderStyle"), 0));
    meDate->writeBox(bag.ReadProperty(QStringLiteral("Text"), QString::fromLatin1(kEmptyDateMask)));
    m_allowEmpty = bag.ReadProperty(QStringLiteral("AllowEmpty"), false);
    setEnabled(bag.ReadProperty(QStringLiteral("Enabled"), true));
    m_focusEffect = bag.ReadProperty(QStringLiteral("FocusEffect"), false);
    m_focusEffectParam = bag.ReadProperty(QStringLiteral("FocusEffectParam"), qint64(kDefaultFocusColor));
    setBackColor(bag.ReadProperty(QStringLiteral("BackColor"), qint64(kSysWindowBack)));
    const QFont ambient = parentWidget() ? parentWidget()->font() : QApplication::font();
    meDate->setFont(bag.ReadProperty(QStringLiteral("Font"), ambient));
    updateGeometry();
    meDate->autoTab = bag.ReadProperty(QStringLiteral("AutoTab"), true);
}

void HCDate::UserControl_WriteProperties(PropBag& bag) const
{
    bag.WriteProperty(QStringLiteral("ForeColor"), qint64(m_foreColor), qint64(0));
    bag.WriteProperty(QStringLiteral("BackStyle"), int(m_backStyle), 0);
    bag.WriteProperty(QStringLiteral("BorderStyle"), int(m_borderStyle), 0);
    bag.WriteProperty(QStringLiteral("Text"), meDate->boxText(), QString::fromLatin1(kEmptyDateMask));
    bag.WriteProperty(QStringLiteral("AllowEmpty"), m_allowEmpty, false);
    bag.WriteProperty(QStringLiteral("Enabled"), meDate->isEnabled(), true);
    bag.WriteProperty(QStringLiteral("FocusEffect"), m_focusEffect, false);
    bag.WriteProperty(QStringLiteral("FocusEffectParam"), qint64(m_focusEffectParam), qint64(kDefaultFocusColor));
    bag.WriteProperty(QStringLiteral("BackColor"), qint64(m_backColor), qint64(kSysWindowBack));
    bag.WriteProperty(QStringLiteral("Font"), meDate->font());
    bag.WriteProperty(QStringLiteral("AutoTab"), meDate->autoTab, true);
}

QSize HCDate::sizeHint() const
{
    // The extra 315 twips are the 285-twip button plus the 30-twip gap from resizeEvent.
    return {kw::ui::twipsToPx(1500) + kw::ui::twipsToPx(315), meDate->sizeHint().height()};
}

QSize HCDate::minimumSizeHint() const
{
    // The box's own minimum plus the same 315 twips for the button and the gap.
    return {meDate->minimumSizeHint().width() + kw::ui::twipsToPx(315), meDate->minimumSizeHint().height()};
}

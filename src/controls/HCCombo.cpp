#include "controls/HCCombo.h"
#include "controls/FocusValidation.h"
#include "controls/NumberText.h"
#include "controls/PropBag.h"
#include "core/text/VbConv.h"
#include "core/ui/Units.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <cmath>

using namespace kw::controls;

namespace {
constexpr int kItemDataRole = Qt::UserRole + 1;

} // namespace

HCComboList::HCComboList(HCCombo* owner) : QComboBox(owner), m_owner(owner)
{
    setObjectName(QStringLiteral("cmbMain"));
    setEditable(false);
    view()->installEventFilter(this);
}

bool HCComboList::eventFilter(QObject* watched, QEvent* event)
{
    // A function key other than F4 (which opens and closes the list) is the window's, also while
    // the list is dropped down as it is on arrival: the list takes the highlighted row, as Enter
    // and Tab do, closes, and the window acts on the clerk's choice (F2 saves it).
    if (watched == view() && passWindowKeyFromOpenList(this, event)) return true;
    // Tab and Shift+Tab in the open list take the highlighted row, close the list and move on, as
    // they do from the closed list; the open list does not keep the focus to itself. Enter does the
    // same when Enter moves on (AutoTab), so an Enter walk does not stop at a list that dropped down.
    // The popup frame picks on Enter before the key itself arrives (as a shortcut override); a list
    // whose Enter moves on claims the key, so the pick and the move happen together below.
    if (watched == view() && event->type() == QEvent::ShortcutOverride && view()->isVisible() && m_owner->m_autoTab) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            event->accept();
            return true;
        }
    }
    if (watched == view() && event->type() == QEvent::KeyPress && view()->isVisible()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = (key == Qt::Key_Return || key == Qt::Key_Enter) && m_owner->m_autoTab;
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab || enter) {
            takeHighlightedRow(this);
            hidePopup();
            sendTabKey(key != Qt::Key_Backtab && !(static_cast<QKeyEvent*>(event)->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void HCComboList::showPopup()
{
    QComboBox::showPopup();
    // The list's own popup frame filters the list's keys too (Enter picks there); installed again,
    // this filter is asked first.
    view()->installEventFilter(this);
}

void HCComboList::keyPressEvent(QKeyEvent* e)
{
    const short original = vbKeyCode(e);
    short code = original;
    short shift = vbShift(e);
    emit m_owner->KeyDown(code, shift);
    if (m_owner->m_autoTab) {
        if (code == 39 || code == 13) {
            code = 0;
            sendTabKey(true);
        } else if (code == 37) {
            code = 0;
            sendTabKey(false);
        }
    }
    // The character of the key reaches the host's KeyPress also when the key itself was consumed
    // (Enter that moved the focus, or one the host's KeyDown dropped).
    const int ascii = vbKeyAscii(e);
    short k = short(ascii);
    if (ascii != 0) emit m_owner->KeyPress(k);
    if (code == 0 && original != 0) return;
    if (ascii != 0 && k == 0) return;
    QComboBox::keyPressEvent(e);
}

void HCComboList::keyReleaseEvent(QKeyEvent* e)
{
    short code = vbKeyCode(e);
    short shift = vbShift(e);
    emit m_owner->KeyUp(code, shift);
    QComboBox::keyReleaseEvent(e);
}

void HCComboList::focusInEvent(QFocusEvent* e)
{
    QComboBox::focusInEvent(e);
    if (!m_focus.arrives(this, e)) return;
    if (m_owner->m_focusEffect) m_owner->paintList(m_owner->m_focusEffectParam);
    if (m_owner->m_autoShowItem && !FocusValidation::busy()) {
        // Dropped once the focus change is over, and only if the list still has the focus and no
        // box has come up over its window meanwhile: the box that came up while the window manager
        // has not yet given it the focus (a save's message after the focus went back to the list)
        // takes the clerk's keys, not a list dropped over it.
        QPointer<HCComboList> self(this);
        QTimer::singleShot(0, this, [self] {
            const QWidget* modal = QApplication::activeModalWidget();
            if (self && self->hasFocus() && self->count() > 0 && (!modal || modal == self->window())) self->showPopup();
        });
    }
    emit m_owner->GotFocus();
}

void HCComboList::focusOutEvent(QFocusEvent* e)
{
    QComboBox::focusOutEvent(e);
    // While the list is dropped down the focus is in it: the clerk is still in the control, whatever
    // reason the focus move gives. Counting it as leaving would make the return from the closing
    // list an arrival that drops the list down again.
    if (view()->isVisible()) return;
    if (!m_focus.departs(e)) return;
    if (m_owner->m_focusEffect) m_owner->paintList(kWhite);
    emit m_owner->LostFocus();
}

void HCComboList::mouseDoubleClickEvent(QMouseEvent* e)
{
    QComboBox::mouseDoubleClickEvent(e);
    emit m_owner->DblClick();
}

HCCombo::HCCombo(QWidget* parent) : QWidget(parent)
{
    cmbMain = new HCComboList(this);
    setFocusProxy(cmbMain);
    setFocusPolicy(cmbMain->focusPolicy());
    connect(cmbMain, &QComboBox::currentIndexChanged, this, &HCCombo::onSelectionChanged);
    paintList(m_backColor);
    resize(120, cmbMain->sizeHint().height());
}

void HCCombo::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    const int h = cmbMain->sizeHint().height();
    cmbMain->setGeometry(0, 0, width(), h);
    // The list's font fixes the height; the host can't make the control taller or shorter.
    if (height() != h) setFixedHeight(h);
}

void HCCombo::onSelectionChanged(int index)
{
    // The code column follows first, so Text2 inside a Click handler is already the new row's code.
    cmbExtItem.listIndex = index;
    cmbExtItem.text = (index >= 0 && index < cmbExtItem.rows.size()) ? cmbExtItem.rows[index] : QString();
    emit Click();
}

void HCCombo::checkRow(int Index, int count) const
{
    if (Index < 0 || Index >= count) throw HCComboError(381, "Invalid property array index");
}

void HCCombo::AddItem(const QString& Item, int Index, const QString& Item2)
{
    const int n = cmbMain->count();
    if (Index > n || Index < -1) throw HCComboError(5, "Invalid procedure call or argument");
    const int at = Index < 0 ? n : Index;
    {
        const QSignalBlocker block(cmbMain);   // inserting is no selection change
        const int before = cmbMain->currentIndex();
        cmbMain->insertItem(at, Item);
        cmbMain->setItemData(at, 0, kItemDataRole);
        if (before < 0) cmbMain->setCurrentIndex(-1);
    }
    m_newIndex = short(at);
    double v = 0;
    if (kw::text::IsNumericText(Item2, &v) && std::fabs(v) <= 2147483647.0)
        cmbMain->setItemData(at, qint32(std::lround(v)), kItemDataRole);
    cmbExtItem.rows.insert(at, Item2);
    if (cmbExtItem.listIndex >= at && cmbExtItem.listIndex >= 0) ++cmbExtItem.listIndex;
}

void HCCombo::Clear()
{
    {
        const QSignalBlocker block(cmbMain);
        cmbMain->clear();
    }
    cmbExtItem.rows.clear();
    cmbExtItem.listIndex = -1;
    cmbExtItem.text.clear();
}

void HCCombo::setListIndex(int index)
{
    if (index < -1 || index >= cmbMain->count()) throw HCComboError(380, "Invalid property value");
    cmbMain->setCurrentIndex(index);
    cmbExtItem.listIndex = index;
}

void HCCombo::SetListSize(int TwipWidth, int TwipHeight)
{
    const int tx = kw::ui::twipsPerPixelX();
    const int ty = kw::ui::twipsPerPixelY();
    const int w = int(std::lround(double(TwipWidth))) / tx;
    const int h = int(std::lround(double(TwipHeight))) / ty;
    // The height includes the closed list: the rest is the open list.
    const int rowH = qMax(1, cmbMain->view()->sizeHintForRow(0) > 0 ? cmbMain->view()->sizeHintForRow(0)
                                                                      : cmbMain->fontMetrics().height() + 2);
    const int rows = qMax(1, (h - cmbMain->height()) / rowH);
    cmbMain->setMaxVisibleItems(rows);
    cmbMain->view()->setMinimumWidth(w);
    m_droppedSize = QSize(w, h);
}

void HCCombo::setText(const QString& text)
{
    const int i = cmbMain->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0) cmbMain->setCurrentIndex(i);
}

QString HCCombo::List(int Index) const
{
    checkRow(Index, cmbMain->count());
    return cmbMain->itemText(Index);
}

void HCCombo::setList(int Index, const QString& text)
{
    checkRow(Index, cmbMain->count());
    cmbMain->setItemText(Index, text);
}

QString HCCombo::List2(int Index) const
{
    checkRow(Index, int(cmbExtItem.rows.size()));
    return cmbExtItem.rows[Index];
}

void HCCombo::setList2(int Index, const QString& text)
{
    checkRow(Index, int(cmbExtItem.rows.size()));
    cmbExtItem.rows[Index] = text;
    if (Index == cmbExtItem.listIndex) cmbExtItem.text = text;
}

qint32 HCCombo::ItemData(int Index) const
{
    if (Index == -2) Index = cmbMain->currentIndex();
    checkRow(Index, cmbMain->count());
    return cmbMain->itemData(Index, kItemDataRole).toInt();
}

void HCCombo::setItemData(int Index, qint32 value)
{
    if (Index == -2) Index = cmbMain->currentIndex();
    checkRow(Index, cmbMain->count());
    cmbMain->setItemData(Index, value, kItemDataRole);
}

short HCCombo::FindItemData(qint32 nItem) const
{
    for (int i = 0; i < cmbMain->count(); ++i)
        if (cmbMain->itemData(i, kItemDataRole).toInt() == nItem) return short(i);
    return -1;
}

short HCCombo::FindCODE(const QString& code, bool bMoveListidx)
{
    for (int i = 0; i < cmbExtItem.rows.size(); ++i) {
        if (cmbExtItem.rows[i] == code) {
            if (bMoveListidx) setListIndex(i);
            return short(i);
        }
    }
    return -1;
}

void HCCombo::paintList(OleColor c)
{
    m_shownBack = c;
    setRoleColor(cmbMain, {QPalette::Base, QPalette::Button}, c);
}

void HCCombo::setBackColor(OleColor c)
{
    m_backColor = c;
    paintList(c);
}

void HCCombo::setForeColor(OleColor c)
{
    m_foreColor = c;
    setRoleColor(cmbMain, {QPalette::Text, QPalette::ButtonText}, c);
}

void HCCombo::setFont(const QFont& f)
{
    cmbMain->setFont(f);
    setFixedHeight(cmbMain->sizeHint().height());
}

void HCCombo::UserControl_ReadProperties(const PropBag& bag)
{
    m_borderStyle = short(bag.ReadProperty(QStringLiteral("BorderStyle"), 0));
    m_autoTab = bag.ReadProperty(QStringLiteral("AutoTab"), true);
    m_autoShowItem = bag.ReadProperty(QStringLiteral("AutoShowItem"), true);
    setBackColor(bag.ReadProperty(QStringLiteral("BackColor"), qint64(kSysWindowBack)));
    setForeColor(bag.ReadProperty(QStringLiteral("ForeColor"), qint64(kSysWindowText)));
    cmbMain->setEnabled(bag.ReadProperty(QStringLiteral("Enabled"), true));
    const QFont ambient = parentWidget() ? parentWidget()->font() : QApplication::font();
    setFont(bag.ReadProperty(QStringLiteral("Font"), ambient));
    m_backStyle = short(bag.ReadProperty(QStringLiteral("BackStyle"), 0));
    m_focusEffect = bag.ReadProperty(QStringLiteral("FocusEffect"), false);
    m_focusEffectParam = bag.ReadProperty(QStringLiteral("FocusEffectParam"), qint64(kDefaultFocusColor));
}

void HCCombo::UserControl_WriteProperties(PropBag& bag) const
{
    bag.WriteProperty(QStringLiteral("BorderStyle"), int(m_borderStyle), 0);
    bag.WriteProperty(QStringLiteral("AutoTab"), m_autoTab, true);
    bag.WriteProperty(QStringLiteral("AutoShowItem"), m_autoShowItem, true);
    bag.WriteProperty(QStringLiteral("BackColor"), qint64(m_backColor), qint64(kSysWindowBack));
    bag.WriteProperty(QStringLiteral("ForeColor"), qint64(m_foreColor), qint64(kSysWindowText));
    bag.WriteProperty(QStringLiteral("Enabled"), cmbMain->isEnabled(), true);
    bag.WriteProperty(QStringLiteral("Font"), cmbMain->font());
    bag.WriteProperty(QStringLiteral("BackStyle"), int(m_backStyle), 0);
    bag.WriteProperty(QStringLiteral("FocusEffect"), m_focusEffect, false);
    bag.WriteProperty(QStringLiteral("FocusEffectParam"), qint64(m_focusEffectParam), qint64(kDefaultFocusColor));
}

QSize HCCombo::sizeHint() const { return cmbMain->sizeHint(); }

QSize HCCombo::minimumSizeHint() const { return cmbMain->minimumSizeHint(); }

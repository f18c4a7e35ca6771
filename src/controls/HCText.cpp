#include "controls/HCText.h"
#include "controls/FocusValidation.h"
#include "controls/NumberText.h"
#include "controls/PropBag.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "core/text/modString.h"
#include "core/ui/modSystem.h"
#include "platform/spread/CheckedPaste.h"
#include "platform/ui/MsgBox.h"
#include <QApplication>
#include <algorithm>
#include <cmath>
#include <QClipboard>
#include <QDropEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>

using namespace kw::controls;

namespace {

constexpr int kTwips = 15;   // twips per pixel of the layout

bool isAsciiLetter(int k) { return (k >= 'A' && k <= 'Z') || (k >= 'a' && k <= 'z'); }
bool isAsciiDigit(int k) { return k >= '0' && k <= '9'; }

// The digits a number box holds at most: every number of 15 digits comes back from the stored
// double exactly as it was typed.
constexpr int kMaxNumberDigits = 15;

int countDigits(const QString& s)
{
    return int(std::count_if(s.begin(), s.end(), [](QChar c) { return c.isDigit(); }));
}

// Where the caret goes when a number box rewrites `text` (caret at q) as `nt`: behind as many
// decimals as stood before it when the point stood before it; otherwise in front of as many integer
// digits as stood after it. So separators coming and going, a zero put in front of the point or a
// point removed never move the caret away from the digit it stood at.
int caretAfterRewrite(const QString& text, int q, const QString& nt, int decimals)
{
    const int dot = int(text.indexOf(QLatin1Char('.')));
    const int ntDot = int(nt.indexOf(QLatin1Char('.')));
    const int ntIntEnd = ntDot >= 0 ? ntDot : int(nt.size());
    if (dot >= 0 && dot < q) {
        if (ntDot < 0) return ntIntEnd;
        return ntDot + 1 + qMin(countDigits(text.mid(dot + 1, q - dot - 1)), decimals);
    }
    int after = countDigits(text.mid(q, (dot >= 0 ? dot : int(text.size())) - q));
    int pos = ntIntEnd;
    while (after > 0 && pos > 0) {
        --pos;
        if (nt[pos].isDigit()) --after;
    }
    return pos;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Inner box

HCTextBox::HCTextBox(HCText* owner) : QLineEdit(owner), m_owner(owner)
{
    setObjectName(QStringLiteral("txtBox"));
}

void HCTextBox::keyPressEvent(QKeyEvent* e)
{
    const short original = vbKeyCode(e);
    short code = original;
    short shift = vbShift(e);
    if (!m_owner->keyDownRules(code, shift)) return;

    const int ascii = vbKeyAscii(e);
    if (ascii == 27) {
        // Esc: the host hears it, the window (its cancel button) acts on it.
        short k = 27;
        emit m_owner->KeyPress(k);
        e->ignore();
        return;
    }
    if (ascii != 0) {
        const short k = m_owner->keyPressRules(short(ascii));
        if (k == 0) return;
        // Character codes are 16-bit: a Hangul syllable's code reads negative, as it always has.
        const ushort ku = ushort(k);
        if (ku == 22 && m_owner->isNumberBox()) {
            m_owner->pasteNumber();
        } else if (ku == ascii && e->key() != Qt::Key_unknown) {
            QLineEdit::keyPressEvent(e);
        } else if (ku == 8) {
            QKeyEvent bs(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
            QLineEdit::keyPressEvent(&bs);
        } else if (ku >= 32 && !isReadOnly()) {
            insert(QString(QChar(ku)));
        }
        return;
    }
    if (code == 0 && original != 0) return;   // the host cancelled the key
    // Shift+Insert pastes as Ctrl+V does.
    if (e->matches(QKeySequence::Paste) && m_owner->isNumberBox()) {
        m_owner->pasteNumber();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void HCTextBox::keyReleaseEvent(QKeyEvent* e)
{
    short code = vbKeyCode(e);
    short shift = vbShift(e);
    m_owner->keyUpRules(code, shift);
    QLineEdit::keyReleaseEvent(e);
}

void HCTextBox::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    if (!m_focus.arrives(this, e)) return;
    m_owner->onGotFocus();
}

void HCTextBox::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    if (!m_focus.departs(e)) return;
    m_owner->onLostFocus();
}

void HCTextBox::inputMethodEvent(QInputMethodEvent* e)
{
    m_owner->imeKeyProcessing();
    const QString commit = e->commitString();
    if (commit.isEmpty()) {
        QLineEdit::inputMethodEvent(e);
        return;
    }
    const QString filtered = m_owner->filterCommitted(commit);
    if (filtered == commit) {
        QLineEdit::inputMethodEvent(e);
    } else {
        QInputMethodEvent ne(e->preeditString(), e->attributes());
        ne.setCommitString(filtered, e->replacementStart(), e->replacementLength());
        QLineEdit::inputMethodEvent(&ne);
    }
    // A composed character arrives without a key release: the byte limit applies here.
    m_owner->applyByteCut();
}

void HCTextBox::mouseReleaseEvent(QMouseEvent* e)
{
    QLineEdit::mouseReleaseEvent(e);
    emit m_owner->Click();
}

void HCTextBox::mouseDoubleClickEvent(QMouseEvent* e)
{
    QLineEdit::mouseDoubleClickEvent(e);
    emit m_owner->DblClick();
}

void HCTextBox::dropEvent(QDropEvent* e)
{
    // A number box reads a drop as it reads a paste (CheckedPaste) before it comes here.
    if (m_owner->isNumberBox() || isReadOnly() || !e->mimeData()->hasText()) {
        QLineEdit::dropEvent(e);
        return;
    }
    // A box of text holds a dropped text as it holds the same characters typed where it is dropped.
    setCursorPosition(cursorPositionAt(e->position().toPoint()));
    const QString typed = m_owner->droppedText(e->mimeData()->text());
    if (typed.isEmpty()) {
        e->ignore();
        return;
    }
    insert(typed);
    e->acceptProposedAction();
    m_owner->applyByteCut();
}

// ---------------------------------------------------------------------------------------------
// The control

HCText::HCText(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    txtBox = new HCTextBox(this);
    auto* paste = new kw::spread::CheckedPaste(txtBox, [this](const QString& text) { return isNumberBox() ? numberPaste(text) : text; });
    // A drop on the box of a window that is not active is the clerk's entry into the box, as in an
    // active window: the arrival work runs before the text goes in, not over it at the activation.
    paste->setEnteredByDrop([this] {
        if (txtBox->m_focus.enters(txtBox)) onGotFocus();
    });
    setFocusProxy(txtBox);
    setFocusPolicy(txtBox->focusPolicy());
    for (int i = 0; i < 4; ++i) {
        auto* line = new QWidget(this);
        line->setObjectName(QStringLiteral("LineEdge_%1").arg(i));
        line->setAutoFillBackground(true);
        line->setAttribute(Qt::WA_TransparentForMouseEvents);
        LineEdge[size_t(i)] = line;
    }
    {
        QFont f(QStringLiteral("굴림"));
        f.setPointSizeF(9.75);
        txtBox->setFont(f);
    }
    txtBox->setMaxLength(32767);
    connect(txtBox, &QLineEdit::textChanged, this, [this] { onTextChanged(); });

    // The input-mode memory is on for the platform codes of 80 and above, or 0 and below.
    m_bImeMemory = g_iOSType >= 80 || g_iOSType <= 0;
    m_bImeFirstFocus = m_bImeMemory;

    applyBoxColors(m_backColor);
    setSurfaceColor(kWhite);
    setEdgeLines(m_edgeWidth, OleColor(m_edgeColor));
    showEdges();
    resize(txtBox->sizeHint());
}

void HCText::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    UserControl_Resize();
}

void HCText::UserControl_Resize()
{
    const int W = width();
    const int H = height();
    int w = 0;   // edge width in pixels when the box is flat and borderless
    if (m_borderStyle == 0 && m_appearance == 0) w = m_lineWidth;
    const int L = w;
    int T = 0;
    if (H * kTwips >= 2 * m_topMagin) T = L + m_topMagin / kTwips;
    if (T > 0) setSurfaceColor(kWhite);
    txtBox->setGeometry(L, T, qMax(0, W - 2 * L), qMax(0, H - 2 * T));
    const int lw = qMax(1, m_lineWidth);
    LineEdge[0]->setGeometry(0, 0, W, lw);
    LineEdge[1]->setGeometry(0, H - lw, W, lw);
    LineEdge[2]->setGeometry(0, 0, lw, H);
    LineEdge[3]->setGeometry(W - lw, 0, lw, H);
    for (QWidget* line : LineEdge) line->raise();
}

void HCText::showEdges()
{
    const bool visible = m_borderStyle == 0 && m_appearance == 0;
    for (QWidget* line : LineEdge) line->setVisible(visible);
}

void HCText::setEdgeLines(int width, OleColor color)
{
    m_lineWidth = width;
    m_lineColor = color;
    for (QWidget* line : LineEdge) {
        QPalette p = line->palette();
        p.setColor(QPalette::Window, toQColor(color));
        line->setPalette(p);
    }
}

void HCText::applyBoxColors(OleColor back)
{
    QPalette p = txtBox->palette();
    const QColor c = toQColor(back);
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) p.setColor(group, QPalette::Base, c);
    const QColor fore = toQColor(m_foreColor);
    p.setColor(QPalette::Active, QPalette::Text, fore);
    p.setColor(QPalette::Inactive, QPalette::Text, fore);
    txtBox->setPalette(p);
}

void HCText::setSurfaceColor(OleColor c)
{
    m_surfaceColor = c;
    QPalette p = palette();
    p.setColor(QPalette::Window, toQColor(c));
    setPalette(p);
}

// ---------------------------------------------------------------------------------------------
// Properties

bool HCText::Enabled() const { return txtBox->isEnabled(); }

void HCText::setEnabled(bool on)
{
    txtBox->setEnabled(on);
    m_backColor = on ? kWhite : kDisabledGrey;
    applyBoxColors(m_backColor);
    emit PropertyChanged(QStringLiteral("Enabled"));
}

void HCText::setForeColor(OleColor c)
{
    m_foreColor = c;
    applyBoxColors(m_backColor);
    emit PropertyChanged(QStringLiteral("ForeColor"));
}

QString HCText::Text() const
{
    if (isNumberBox() && m_showSeparate) return FormatNumberText(txtBox->text(), m_decPlace, false);
    return txtBox->text();
}

void HCText::setText(const QString& text)
{
    // A value written by the program (a stored amount or hours) is rounded to the box's decimals,
    // as it is without decimals: a surplus decimal is cut only while the clerk types it.
    const bool number = isNumberBox() && m_showSeparate;
    txtBox->setText(number ? FormatNumberText(text, m_decPlace, true) : text);
    if (number) txtBox->setText(FormatNumberText(txtBox->text(), m_decPlace, true));
    m_written = txtBox->text();
    emit PropertyChanged(QStringLiteral("Text"));
}

void HCText::writeBox(const QString& text)
{
    if (txtBox->text() != text) txtBox->setText(text);
}

void HCText::setConvertCase(int v)
{
    m_convertCase = v;
    emit PropertyChanged(QStringLiteral("ConvertCase"));
}

void HCText::setAcceptType(int v)
{
    m_acceptType = v;
    applyInnerLimit();
    Qt::InputMethodHints hints = txtBox->inputMethodHints() & ~Qt::ImhDigitsOnly;
    if (v >= 1 && v <= 5 && v != 2) hints |= Qt::ImhDigitsOnly;
    txtBox->setInputMethodHints(hints);
    emit PropertyChanged(QStringLiteral("AcceptType"));
}

void HCText::setShowSeparate(bool on)
{
    m_showSeparate = on;
    if (isNumberBox() && IsNumericText(txtBox->text())) txtBox->setText(FormatNumberText(txtBox->text(), 0, on));
    emit PropertyChanged(QStringLiteral("ShowSeparate"));
}

void HCText::setMaxLength(int bytes)
{
    m_maxLength = bytes;
    applyInnerLimit();
    emit PropertyChanged(QStringLiteral("MaxLength"));
}

void HCText::setNumberLimit(double limit) { m_numberLimit = limit > 0 ? limit : 0; }

void HCText::applyInnerLimit()
{
    // The inner box cuts whatever it is given beyond its limit, also the separators and decimals
    // a number box writes itself: a number box holds its limit by refusing keys instead.
    txtBox->setMaxLength(m_maxLength > 0 && !isNumberBox() ? m_maxLength : 32767);
}

void HCText::setLocked(bool on)
{
    txtBox->setReadOnly(on);
    emit PropertyChanged(QStringLiteral("Locked"));
}

void HCText::setIMEMode(short mode)
{
    m_imeMode = mode;
    txtBox->setAttribute(Qt::WA_InputMethodEnabled, mode != 3);
    if (mode == 10) SetImeModeHwnd(true, txtBox);
    emit PropertyChanged(QStringLiteral("IMEMode"));
}

void HCText::setDecPlace(short places)
{
    if (places < 0) {
        kw::ui::msgBox(QStringLiteral("음수는 설정할 수 없습니다."), kw::ui::Buttons::OK, kw::ui::Icon::None);
        places = 0;
    }
    m_decPlace = places;
    emit PropertyChanged(QStringLiteral("DecPlace"));
}

void HCText::setPasswordChar(const QString& c)
{
    m_passwordChar = c.left(1);
    txtBox->setEchoMode(m_passwordChar.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
    emit PropertyChanged(QStringLiteral("PasswordChar"));
}

void HCText::setAutoTab(bool on)
{
    m_autoTab = on;
    emit PropertyChanged(QStringLiteral("AutoTab"));
}

void HCText::setAppearance(short v)
{
    m_appearance = v;
    showEdges();
    emit PropertyChanged(QStringLiteral("Appearance"));
}

void HCText::setFont(const QFont& f)
{
    txtBox->setFont(f);
    emit PropertyChanged(QStringLiteral("Font"));
}

void HCText::setFocusEffect(bool on)
{
    m_focusEffect = on;
    emit PropertyChanged(QStringLiteral("FocusEffect"));
}

void HCText::setFocusEffectParam(OleColor c)
{
    m_focusEffectParam = c;
    emit PropertyChanged(QStringLiteral("FocusEffectParam"));
}

void HCText::setBackColor(OleColor c)
{
    m_backColor = c;
    applyBoxColors(c);
    emit PropertyChanged(QStringLiteral("BackColor"));
}

void HCText::setBorderStyle(short v)
{
    m_borderStyle = v;
    txtBox->setFrame(v != 0);
    showEdges();
    emit PropertyChanged(QStringLiteral("BorderStyle"));
}

void HCText::setTopMagin(int twips)
{
    m_topMagin = twips;
    emit PropertyChanged(QStringLiteral("TopMagin"));
    UserControl_Resize();
}

void HCText::setSelStart(short pos) { txtBox->setCursorPosition(pos); }

void HCText::setEdgeWidth(short px)
{
    m_edgeWidth = px;
    setEdgeLines(px, m_lineColor);
    emit PropertyChanged(QStringLiteral("EdgeWidth"));
    UserControl_Resize();
}

void HCText::setEdgeColor(OleColor c)
{
    m_edgeColor = double(c);
    setEdgeLines(m_lineWidth, c);
    emit PropertyChanged(QStringLiteral("EdgeColor"));
}

void HCText::setEdgeFocus(bool on)
{
    m_edgeFocus = on;
    emit PropertyChanged(QStringLiteral("EdgeFocus"));
}

void HCText::setEdgeFocusColor(OleColor c)
{
    m_edgeFocusColor = double(c);
    emit PropertyChanged(QStringLiteral("EdgeFocusColor"));
}

// ---------------------------------------------------------------------------------------------
// Stored design

void HCText::UserControl_InitProperties()
{
    m_edgeColor = 16777215.0;
    m_edgeFocusColor = 16777215.0;
    m_decPlace = 0;
    m_bChanged = false;
    m_convertCase = 0;
    m_acceptType = 0;
    m_showSeparate = false;
    m_autoTab = true;
    m_focusEffect = false;
    m_focusEffectParam = kDefaultFocusColor;
    m_topMagin = 0;
    m_edgeWidth = 1;
    m_edgeFocus = false;
}

void HCText::UserControl_ReadProperties(const PropBag& bag)
{
    const QFont ambient = parentWidget() ? parentWidget()->font() : QApplication::font();
    txtBox->setEnabled(bag.ReadProperty(QStringLiteral("Enabled"), true));
    m_foreColor = bag.ReadProperty(QStringLiteral("ForeColor"), qint64(kSysWindowText));
    txtBox->setText(bag.ReadProperty(QStringLiteral("Text"), QString()));
    m_convertCase = bag.ReadProperty(QStringLiteral("ConvertCase"), 0);
    m_acceptType = bag.ReadProperty(QStringLiteral("AcceptType"), 0);
    m_showSeparate = bag.ReadProperty(QStringLiteral("ShowSeparate"), false);
    m_maxLength = bag.ReadProperty(QStringLiteral("MaxLength"), 0);
    applyInnerLimit();
    txtBox->setAlignment(m_acceptType == AcceptNumber ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    if (m_acceptType == AcceptNumber) {
        if (txtBox->text().isEmpty()) txtBox->setText(QStringLiteral("0"));
        if (IsNumericText(txtBox->text())) txtBox->setText(FormatNumberText(txtBox->text(), 0, m_showSeparate));
    }
    txtBox->setReadOnly(bag.ReadProperty(QStringLiteral("Locked"), false));
    m_backColor = bag.ReadProperty(QStringLiteral("BackColor"), qint64(kWhite));
    m_bChanged = bag.ReadProperty(QStringLiteral("bChanged"), false);
    m_imeMode = short(bag.ReadProperty(QStringLiteral("IMEMode"), 0));
    txtBox->setAttribute(Qt::WA_InputMethodEnabled, m_imeMode != 3);
    m_decPlace = short(qMax(0, bag.ReadProperty(QStringLiteral("DecPlace"), 0)));
    m_passwordChar = bag.ReadProperty(QStringLiteral("PasswordChar"), QString()).left(1);
    txtBox->setEchoMode(m_passwordChar.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
    m_autoTab = bag.ReadProperty(QStringLiteral("AutoTab"), true);
    m_appearance = short(bag.ReadProperty(QStringLiteral("Appearance"), 1));
    txtBox->setFont(bag.ReadProperty(QStringLiteral("Font"), ambient));
    m_focusEffect = bag.ReadProperty(QStringLiteral("FocusEffect"), false);
    m_focusEffectParam = bag.ReadProperty(QStringLiteral("FocusEffectParam"), qint64(kDefaultFocusColor));
    m_borderStyle = short(bag.ReadProperty(QStringLiteral("BorderStyle"), 1));
    txtBox->setFrame(m_borderStyle != 0);
    m_topMagin = bag.ReadProperty(QStringLiteral("TopMagin"), 0);
    m_edgeWidth = short(bag.ReadProperty(QStringLiteral("EdgeWidth"), 1));
    m_edgeColor = bag.ReadProperty(QStringLiteral("EdgeColor"), 16777215.0);
    m_edgeFocus = bag.ReadProperty(QStringLiteral("EdgeFocus"), false);
    m_edgeFocusColor = bag.ReadProperty(QStringLiteral("EdgeFocusColor"), 16777215.0);
    applyBoxColors(m_backColor);
    setEdgeLines(m_edgeWidth, OleColor(m_edgeColor));
    showEdges();
    UserControl_Resize();
}

void HCText::UserControl_WriteProperties(PropBag& bag) const
{
    bag.WriteProperty(QStringLiteral("Enabled"), txtBox->isEnabled(), true);
    bag.WriteProperty(QStringLiteral("ForeColor"), qint64(m_foreColor));
    bag.WriteProperty(QStringLiteral("Text"), txtBox->text());
    bag.WriteProperty(QStringLiteral("ConvertCase"), m_convertCase, 0);
    bag.WriteProperty(QStringLiteral("AcceptType"), m_acceptType, 0);
    bag.WriteProperty(QStringLiteral("ShowSeparate"), m_showSeparate);
    bag.WriteProperty(QStringLiteral("MaxLength"), m_maxLength, 0);
    bag.WriteProperty(QStringLiteral("Locked"), txtBox->isReadOnly());
    bag.WriteProperty(QStringLiteral("BackColor"), qint64(m_backColor));
    bag.WriteProperty(QStringLiteral("bChanged"), m_bChanged);
    bag.WriteProperty(QStringLiteral("IMEMode"), int(m_imeMode), 0);
    bag.WriteProperty(QStringLiteral("DecPlace"), int(m_decPlace), 0);
    bag.WriteProperty(QStringLiteral("PasswordChar"), m_passwordChar);
    bag.WriteProperty(QStringLiteral("AutoTab"), m_autoTab, true);
    bag.WriteProperty(QStringLiteral("Appearance"), int(m_appearance), 1);
    bag.WriteProperty(QStringLiteral("Font"), txtBox->font());
    bag.WriteProperty(QStringLiteral("FocusEffect"), m_focusEffect);
    bag.WriteProperty(QStringLiteral("FocusEffectParam"), qint64(m_focusEffectParam));
    bag.WriteProperty(QStringLiteral("BorderStyle"), int(m_borderStyle), 1);
    bag.WriteProperty(QStringLiteral("TopMagin"), m_topMagin, 0);
    bag.WriteProperty(QStringLiteral("EdgeWidth"), int(m_edgeWidth), 1);
    bag.WriteProperty(QStringLiteral("EdgeColor"), m_edgeColor, 16777215.0);
    bag.WriteProperty(QStringLiteral("EdgeFocus"), m_edgeFocus);
    bag.WriteProperty(QStringLiteral("EdgeFocusColor"), m_edgeFocusColor, 16777215.0);
}

// ---------------------------------------------------------------------------------------------
// Keys

bool HCText::keyDownRules(short& code, short& shift)
{
    if (code == 40 && m_autoTab) sendTabKey(true);
    else if (code == 38 && m_autoTab) sendTabKey(false);
    if (code == 46 && isNumberBox() && m_decPlace > 0) {
        // The point of a box with decimals stays where it is: Delete right before it does nothing,
        // so a rate 13.14 can't become 1314 by one key.
        const QString t = txtBox->text();
        const int p = caretStart();
        if (p < t.size() && t[p] == QLatin1Char('.')) return false;
    }
    if ((code == 110 || code == 190) && m_decPlace > 0 && !pointIsTyped()) {
        // The text keeps its point: the key jumps into the decimals.
        const int dot = int(txtBox->text().indexOf(QLatin1Char('.')));
        txtBox->setCursorPosition(dot >= 0 ? dot + 1 : 0);
    }
    emit KeyDown(code, shift);
    return true;
}

short HCText::keyPressRules(short k)
{
    emit KeyPress(k);
    if (k == 8 && isNumberBox() && m_decPlace > 0) {
        // Backspace right after the point does nothing either (no beep).
        const int p = caretStart();
        if (p > 0 && txtBox->text().at(p - 1) == QLatin1Char('.')) return 0;
    }
    // Ctrl+A (1) selects the whole text in every kind of box, so what comes next replaces it.
    const bool free = k == 1 || k == 8 || k == 13 || (k == 45 && isNumberBox()) || (k == 46 && pointIsTyped());
    const int type = m_acceptType;
    if (type == AcceptLetters) {
        if (!free && !isAsciiLetter(k)) {
            beep();
            return 0;
        }
    } else if (type >= AcceptNumber && type <= AcceptTenDigits) {
        if (!free && !isAsciiDigit(k) && k != 22 && k != 3) {
            beep();
            return 0;
        }
        if (k == 22 && type == AcceptTelNo) {
            QClipboard* clip = QApplication::clipboard();
            const QString formatted = formatTelNo(clip->text());
            if (!IsNumericText(QString(formatted).remove(QLatin1Char('-')))) {
                beep();
                return 0;
            }
            clip->setText(formatted);
        }
    }
    if (type < AcceptNumber || type > AcceptTenDigits || type == AcceptLetters) {
        if (ushort(k) >= 32) {
            const QChar c{ushort(k)};
            if (m_convertCase == 1) k = short(c.toUpper().unicode());
            else if (m_convertCase == 2) k = short(c.toLower().unicode());
        }
    }
    if (k == 13) {
        if (m_autoTab) sendTabKey(true);
        return 0;
    }
    if (isNumberBox() && ushort(k) >= 32) {
        // A number box takes a key only when it can hold the number the key makes: the typed
        // character stays, nothing else is cut for it.
        if (!numberBoxHolds(QString(QChar(ushort(k))))) {
            beep();
            return 0;
        }
    }
    return k;
}

QString HCText::numberPaste(const QString& pasted) const
{
    // Pasted over the selection, the number must stay one: digits and at most one point, the
    // separators where the box puts them (it groups the digits again), a minus anywhere where the
    // box puts it in front as it does a typed one.
    const QString number = kw::spread::PastedNumberText(pasted, m_decPlace);
    bool taken = !number.isNull();
    if (taken) {
        const QString typed = m_showSeparate ? number : QString(number).remove(QLatin1Char(','));
        const int selected = txtBox->hasSelectedText() ? int(txtBox->selectedText().size()) : 0;
        QString candidate = QString(txtBox->text()).replace(caretStart(), selected, typed).remove(QLatin1Char(','));
        if (m_showSeparate) candidate.remove(QLatin1Char('-'));
        taken = !kw::spread::PastedNumberText(candidate, kMaxNumberDigits).isNull() && numberBoxHolds(typed);
        if (taken) return typed;
    }
    beep();
    return QString();
}

void HCText::pasteNumber()
{
    if (txtBox->isReadOnly()) return;
    const QString pasted = QApplication::clipboard()->text();
    if (pasted.isEmpty()) return;
    const QString number = numberPaste(pasted);
    if (!number.isNull()) txtBox->insert(number);
}

bool HCText::pointIsTyped() const
{
    // A number box with decimals takes the point as typed when the text would then hold exactly
    // one: typed over a selection that holds the point, or into a text without one.
    if (!isNumberBox() || m_decPlace <= 0) return false;
    QString rest = txtBox->text();
    if (txtBox->hasSelectedText()) rest.remove(txtBox->selectionStart(), txtBox->selectedText().size());
    return !rest.contains(QLatin1Char('.'));
}

void HCText::keyUpRules(short& code, short& shift)
{
    emit KeyUp(code, shift);
    applyByteCut();
}

void HCText::applyByteCut()
{
    // A number box refuses the key that would pass its limit; cutting its text would change the
    // number without a word.
    if (isNumberBox()) return;
    const QString t = txtBox->text();
    if (m_maxLength > 0 && !t.isEmpty() && ByteLen(t) > m_maxLength) {
        txtBox->setText(CutByBytes(t, m_maxLength, true));
        txtBox->setCursorPosition(int(txtBox->text().size()));
    }
}

QString HCText::filterCommitted(const QString& text)
{
    QString out;
    for (QChar c : text) {
        const short k = keyPressRules(short(c.unicode()));
        if (ushort(k) >= 32) out += QChar(ushort(k));
    }
    if (out.size() > 1 && isNumberBox() && !numberBoxHolds(out)) {
        beep();
        return QString();
    }
    return out;
}

QString HCText::droppedText(const QString& dropped)
{
    QString chars;
    for (const QChar c : dropped)
        if (c.unicode() >= 32 && c.unicode() != 127 && c.category() != QChar::Other_Format) chars += c;
    return filterCommitted(chars);
}

void HCText::imeKeyProcessing()
{
    if (m_bImeMemory) m_bImeHangul = GetHanEngMode(txtBox);
}

// ---------------------------------------------------------------------------------------------
// Changes of the text

void HCText::onTextChanged()
{
    if (m_rewriting) return;
    if (isNumberBox() && m_showSeparate) {
        const QString text = txtBox->text();
        const int q = txtBox->cursorPosition();
        const QString nt = numberRewrite(text);
        if (nt != text) {
            const int b = caretAfterRewrite(text, q, nt, m_decPlace);
            m_rewriting = true;
            txtBox->setText(nt);
            m_rewriting = false;
            txtBox->setCursorPosition(b);
        }
    }
    m_bChanged = true;
    emit Change();
}

// The text a number box with separators shows for `text`: grouped by thousands, with exactly the
// decimals in force, a minus anywhere put in front. Decimals beyond those in force are cut from the
// end; `surplus` tells how many.
QString HCText::numberRewrite(const QString& text, int* surplus) const
{
    int s = 0;
    const int dot = int(text.indexOf(QLatin1Char('.')));
    if (m_decPlace != 0 && dot >= 0) s = int(text.size()) - (dot + 1) - m_decPlace;
    if (surplus) *surplus = qMax(0, s);
    QString nt;
    if (s > 0) nt = FormatNumberText(text.left(text.size() - s), m_decPlace, true);
    else if (text == QLatin1String("-")) nt = text;
    else if (text == QLatin1String("-0")) nt = QLatin1Char('-') + FormatNumberText(QStringLiteral("0"), m_decPlace, true);
    else nt = FormatNumberText(text, m_decPlace, true);
    if (nt.contains(QLatin1Char('-'))) nt = QLatin1Char('-') + QString(nt).remove(QLatin1Char('-'));
    return nt;
}

bool HCText::numberBoxHolds(const QString& typed) const
{
    const int start = caretStart();
    const int selected = txtBox->hasSelectedText() ? int(txtBox->selectedText().size()) : 0;
    const QString candidate = QString(txtBox->text()).replace(start, selected, typed);
    QString value = candidate;
    if (m_showSeparate) {
        int surplus = 0;
        const QString shown = numberRewrite(candidate, &surplus);
        // Typed behind the last decimal in force: the box would cut it again at once.
        if (surplus > 0 && start + typed.size() > candidate.size() - surplus) return false;
        value = FormatNumberText(shown, m_decPlace, false);   // as Text reads it
    } else if (m_decPlace > 0) {
        // A rate keeps its decimals as typed: one beyond those in force is refused.
        const auto decimals = [](const QString& t) {
            const int dot = int(t.indexOf(QLatin1Char('.')));
            return dot < 0 ? 0 : int(t.size()) - dot - 1;
        };
        if (decimals(candidate) > qMax(int(m_decPlace), decimals(txtBox->text()))) return false;
    }
    if (countDigits(value) > kMaxNumberDigits) return false;
    if (m_numberLimit > 0 && std::fabs(kw::text::Val(value)) >= m_numberLimit) return false;
    return m_maxLength <= 0 || ByteLen(value) <= m_maxLength;
}

// ---------------------------------------------------------------------------------------------
// Focus

void HCText::onGotFocus()
{
    m_bChanged = false;
    if (m_focusEffect) {
        applyBoxColors(m_focusEffectParam);
        setSurfaceColor(m_focusEffectParam);
    }
    if (m_edgeFocus) {
        setEdgeLines(m_edgeWidth + 1, OleColor(m_edgeFocusColor));
        UserControl_Resize();
    }
    txtBox->setSelection(0, int(txtBox->text().size()));
    if (m_bImeMemory) {
        if (m_bImeFirstFocus) {
            m_bImeFirstFocus = false;
            m_bImeHangul = GetHanEngMode(txtBox);
        } else if (GetHanEngMode(txtBox) != m_bImeHangul) {
            SetImeModeHwnd(m_bImeHangul, txtBox);
        }
    }
    emit GotFocus();
}

void HCText::onLostFocus()
{
    if (m_focusEffect) {
        applyBoxColors(kWhite);
        setSurfaceColor(kWhite);
    }
    if (m_edgeFocus) {
        setEdgeLines(m_edgeWidth, OleColor(m_edgeColor));
        UserControl_Resize();
    }
    leavingRules();
    emit LostFocus();
}

void HCText::leavingRules()
{
    writeBox(RTrimSpaces(txtBox->text()));
    if (isNumberBox()) {
        // A mark the program wrote for a value it can't show as a number ("범위초과" for a value
        // no number holds, "###") stays while nobody typed over it: it is no 0. A mark holds a
        // character no number is typed with. Anything else that reads as 0 becomes "0".
        const QString t = txtBox->text();
        const auto typedWith = [](QChar c) { return c.isDigit() || QStringLiteral("-+.,").contains(c); };
        const bool mark = t == m_written && !std::all_of(t.cbegin(), t.cend(), typedWith);
        if (!mark && kw::text::Val(t) == 0.0) writeBox(QStringLiteral("0"));
        return;
    }
    QString message;
    if (!txtBox->text().isEmpty()) {
        switch (m_acceptType) {
        case AcceptTelNo: writeBox(formatTelNo(txtBox->text())); break;
        case AcceptTime: writeBox(formatTimeText(txtBox->text(), &message)); break;
        case AcceptTenDigits:
            writeBox(QString(txtBox->text()).remove(QLatin1Char('-')));
            writeBox(FormatTenDigitText(txtBox->text()));
            break;
        default: break;
        }
    }
    const QString t = txtBox->text();
    if (message.isEmpty() && m_maxLength > 0 && !t.isEmpty()) {
        const int n = ByteLen(t);
        if (n > m_maxLength) {
            message = QStringLiteral("최대 입력 길이를 초과하였습니다. 입력된 자료는 길이에 맞게 자동으로 짤립니다.\r\n\r\n"
                                     "현재 입력된 길이는 %1 이며, 최대입력 길이는 %2 입니다.\r\n(한글은 한 글자당 길이가 2입니다.)")
                          .arg(n)
                          .arg(m_maxLength);
            writeBox(CutByBytes(t, m_maxLength, true));
            txtBox->setCursorPosition(int(txtBox->text().size()));
            FocusValidation::refuse(txtBox, [message] {
                kw::ui::msgBox(message, kw::ui::Buttons::OK, kw::ui::Icon::Information, QStringLiteral("입력길이 초과"));
            }, false);
            return;
        }
    }
    if (!message.isEmpty()) {
        FocusValidation::refuse(txtBox, [message] {
            kw::ui::msgBox(message, kw::ui::Buttons::OK, kw::ui::Icon::Information);
        }, false);
    }
}

// ---------------------------------------------------------------------------------------------
// Telephone numbers and times

QString HCText::formatTelNo(const QString& text) const
{
    if (text.size() <= 5) return text;
    QString s;
    if (!IsNumericText(text)) {
        for (QChar c : text)
            if (IsNumericText(QString(c))) s += c;
    } else {
        s = text;
    }
    if (IsNumericText(s) && s.size() > 4) {
        int a = 0;
        if (s.startsWith(QLatin1String("02"))) a = 2;
        else if (s.startsWith(QLatin1String("0505")) || s.startsWith(QLatin1String("0303"))) a = 4;
        else if (s.startsWith(QLatin1Char('0')) && s.size() >= 9) a = 3;
        const int n = int(s.size());
        if (a > 0) {
            // Too short for an area code, a middle part and four digits: the digits stay as they are.
            if (n - a - 4 <= 0) return s;
            return s.left(a) + QLatin1Char('-') + s.mid(a, n - a - 4) + QLatin1Char('-') + s.right(4);
        }
        return s.left(n - 4) + QLatin1Char('-') + s.right(4);
    }
    return s;
}

QString HCText::formatTimeText(const QString& sTime, QString* message) const
{
    QString r;
    switch (sTime.size()) {
    case 1:
    case 2: r = FormatNumberText(sTime, 0, false).rightJustified(2, QLatin1Char('0')) + QStringLiteral(":00"); break;
    case 4: r = sTime.left(2) + QLatin1Char(':') + sTime.right(2); break;
    case 5: r = sTime[2] == QLatin1Char(':') ? sTime : sTime.left(2) + QLatin1Char(':') + sTime.right(2); break;
    default: return QString();
    }
    const QStringList parts = r.split(QLatin1Char(':'));
    bool okH = false, okM = false;
    const int h = parts.size() == 2 && !parts[0].isEmpty() && parts[0].size() <= 2 ? parts[0].toInt(&okH) : -1;
    const int m = parts.size() == 2 && !parts[1].isEmpty() && parts[1].size() <= 2 ? parts[1].toInt(&okM) : -1;
    const bool digitsOnly = parts.size() == 2 && std::all_of(r.begin(), r.end(), [](QChar c) { return c.isDigit() || c == QLatin1Char(':'); });
    if (okH && okM && digitsOnly && h >= 0 && h <= 23 && m >= 0 && m <= 59)
        return QStringLiteral("%1:%2").arg(h, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0'));
    if (message)
        *message = QStringLiteral("[%1]는 시간형식이 아닙니다.(00:00~23:59)\r\n시:분 방식으로 입력하세요.\r\n"
                                  "예) 14:25 또는 1425\r\n     01:05 또는 0105")
                       .arg(r);
    return QString();
}

QString HCText::FormatTime(const QString& sTime)
{
    QString message;
    const QString r = formatTimeText(sTime, &message);
    if (!message.isEmpty()) kw::ui::msgBox(message, kw::ui::Buttons::OK, kw::ui::Icon::Information);
    return r;
}

QSize HCText::sizeHint() const
{
    const QSize s = txtBox->sizeHint();
    return {s.width(), s.height() + 2 * (m_topMagin / kTwips)};
}

QSize HCText::minimumSizeHint() const { return txtBox->minimumSizeHint(); }

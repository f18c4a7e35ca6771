#pragma once
// HCText: the program's typed text box. One inner line edit `txtBox` with a kind of accepted input
// (any text, numbers with live thousands separators and fixed decimals, letters, telephone numbers,
// times "HH:MM", ten-digit numbers), a length limit counted in code-page bytes, a changed-since-focus
// flag, a focus colour, optional flat coloured edges, an inner top margin, Enter/Up/Down moves to the
// neighbouring fields and a memory of the Hangul/English input mode per box.
#include "controls/ControlSupport.h"
#include <QLineEdit>
#include <QWidget>
#include <array>

namespace kw::controls { class PropBag; }

class HCText;

// The inner box. It hands its keys, focus changes and clicks to the owning HCText first.
class HCTextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit HCTextBox(HCText* owner);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    friend class HCText;
    HCText* m_owner;
    kw::controls::FocusPresence m_focus;
};

class HCText : public QWidget {
    Q_OBJECT
public:
    using OleColor = kw::controls::OleColor;

    // Accepted input (AcceptType).
    enum { AcceptAny = 0, AcceptNumber = 1, AcceptLetters = 2, AcceptTelNo = 3, AcceptTime = 4, AcceptTenDigits = 5 };

    explicit HCText(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    HCTextBox* txtBox;
    std::array<QWidget*, 4> LineEdge{};   // top, bottom, left, right edge

    // Lays the inner box and the edge lines out (run on every resize).
    void UserControl_Resize();

    bool Enabled() const;
    void setEnabled(bool on);
    QWidget* hwnd() const { return txtBox; }
    OleColor ForeColor() const { return m_foreColor; }
    void setForeColor(OleColor c);
    // For a number box with separators: the value without separators ("1234.50"); else the text.
    QString Text() const;
    // Puts text into the box as typed text goes in; a number box with separators first rounds a
    // number to its decimals (half away from zero), where typing cuts surplus decimals.
    void setText(const QString& text);
    int ConvertCase() const { return m_convertCase; }
    void setConvertCase(int v);
    int AcceptType() const { return m_acceptType; }
    void setAcceptType(int v);
    bool ShowSeparate() const { return m_showSeparate; }
    void setShowSeparate(bool on);

    void UserControl_InitProperties();
    void UserControl_ReadProperties(const kw::controls::PropBag& bag);
    void UserControl_WriteProperties(kw::controls::PropBag& bag) const;

    // Byte limit (code page 949); 0 = none. A number box counts the characters of its number as
    // Text reads it, and refuses the key that would pass the limit.
    int MaxLength() const { return m_maxLength; }
    void setMaxLength(int bytes);
    // A number box that holds only numbers of a size below `limit` refuses, as it is typed or
    // pasted, the key or paste that would reach it (0: no limit but the fifteen digits).
    double NumberLimit() const { return m_numberLimit; }
    void setNumberLimit(double limit);
    bool Locked() const { return txtBox->isReadOnly(); }
    void setLocked(bool on);
    // Read only: the text changed since the box last got the focus. It can't be assigned.
    bool bChanged() const { return m_bChanged; }
    // Input-method mode: 3 input method off (password boxes), 10 Hangul.
    short IMEMode() const { return m_imeMode; }
    void setIMEMode(short mode);
    short DecPlace() const { return m_decPlace; }
    void setDecPlace(short places);
    QString PasswordChar() const { return m_passwordChar; }
    void setPasswordChar(const QString& c);
    // "HH:MM" from 1-2, 4 or 5 characters; "" (after a message when it is no time of day).
    QString FormatTime(const QString& sTime);
    bool AutoTab() const { return m_autoTab; }
    void setAutoTab(bool on);
    short Appearance() const { return m_appearance; }
    void setAppearance(short v);
    QFont Font() const { return txtBox->font(); }
    void setFont(const QFont& f);
    bool FocusEffect() const { return m_focusEffect; }
    void setFocusEffect(bool on);
    OleColor FocusEffectParam() const { return m_focusEffectParam; }
    void setFocusEffectParam(OleColor c);
    OleColor BackColor() const { return m_backColor; }
    void setBackColor(OleColor c);
    short BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(short v);
    int TopMagin() const { return m_topMagin; }
    void setTopMagin(int twips);
    // Caret position; with a selection, where the selection begins.
    short SelStart() const { return short(caretStart()); }
    void setSelStart(short pos);
    short EdgeWidth() const { return m_edgeWidth; }
    void setEdgeWidth(short px);
    OleColor EdgeColor() const { return OleColor(m_edgeColor); }
    void setEdgeColor(OleColor c);
    bool EdgeFocus() const { return m_edgeFocus; }
    void setEdgeFocus(bool on);
    OleColor EdgeFocusColor() const { return OleColor(m_edgeFocusColor); }
    void setEdgeFocusColor(OleColor c);

    void SetFocus() { txtBox->setFocus(Qt::OtherFocusReason); }

    // The surface's colour and the edge lines' width as now shown (for the hosting code and tests).
    OleColor SurfaceColor() const { return m_surfaceColor; }
    int EdgeLineWidth() const { return m_lineWidth; }
    bool ImeMemory() const { return m_bImeMemory; }

signals:
    // KeyAscii may be changed or set to 0 (the key is then dropped).
    void KeyPress(short& KeyAscii);
    void KeyUp(short& KeyCode, short& Shift);
    void KeyDown(short& KeyCode, short& Shift);
    void Change();
    void Click();
    void DblClick();
    // Focus arrival and departure, as the hosting window's own events for the control.
    void GotFocus();
    void LostFocus();
    // A persisted property was set.
    void PropertyChanged(const QString& name);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    friend class HCTextBox;
    // Key handling of the inner box; each returns false when the key is dropped.
    bool keyDownRules(short& code, short& shift);
    short keyPressRules(short k);
    bool pointIsTyped() const;
    void keyUpRules(short& code, short& shift);
    QString filterCommitted(const QString& text);
    // What a box of text puts in for `dropped`: the characters typed keys would put in (the kind of
    // input and the case of the box, the host's KeyPress); line ends, tabs and invisible marks are
    // no characters typed.
    QString droppedText(const QString& dropped);
    QString numberRewrite(const QString& text, int* surplus = nullptr) const;
    // A number box can take `typed` at the caret (over the selection): every typed character stays
    // (no decimal beyond those in force), the number keeps at most 15 digits, stays below the
    // number limit and, with a MaxLength, keeps at most that many characters as Text reads it
    // (separators don't count).
    bool numberBoxHolds(const QString& typed) const;
    // What a number box puts in for `pasted` (by Ctrl+V, Shift+Insert, the context menu or the
    // middle button): the number it plainly is, when the box holds it put in at the caret as typed
    // keys would; else a null text, and the paste is refused whole with a beep.
    QString numberPaste(const QString& pasted) const;
    // Ctrl+V or Shift+Insert in a number box.
    void pasteNumber();
    void applyInnerLimit();
    void applyByteCut();
    void onTextChanged();
    void onGotFocus();
    void onLostFocus();
    void leavingRules();
    void imeKeyProcessing();

    QString formatTelNo(const QString& text) const;
    QString formatTimeText(const QString& sTime, QString* message) const;
    bool isNumberBox() const { return m_acceptType == AcceptNumber; }
    int caretStart() const { return txtBox->hasSelectedText() ? txtBox->selectionStart() : txtBox->cursorPosition(); }
    void writeBox(const QString& text);
    void applyBoxColors(OleColor back);
    void setSurfaceColor(OleColor c);
    void setEdgeLines(int width, OleColor color);
    void showEdges();

    int m_topMagin = 0;
    OleColor m_focusEffectParam = kw::controls::kDefaultFocusColor;
    bool m_focusEffect = false;
    bool m_autoTab = true;
    short m_decPlace = 0;
    bool m_bChanged = false;
    int m_convertCase = 0;
    int m_acceptType = 0;
    bool m_showSeparate = false;
    bool m_bImeMemory = false;
    bool m_bImeHangul = false;
    bool m_bImeFirstFocus = false;
    short m_edgeWidth = 1;
    double m_edgeColor = 16777215.0;
    bool m_edgeFocus = false;
    double m_edgeFocusColor = 16777215.0;

    int m_maxLength = 0;
    double m_numberLimit = 0;
    short m_imeMode = 0;
    QString m_passwordChar;
    short m_appearance = 1;
    short m_borderStyle = 1;
    OleColor m_backColor = kw::controls::kWhite;
    OleColor m_foreColor = kw::controls::kSysWindowText;
    OleColor m_surfaceColor = kw::controls::kWhite;
    int m_lineWidth = 1;
    OleColor m_lineColor = 16777215;
    bool m_rewriting = false;   // the control is rewriting the box's text itself
    QString m_written;          // the box's text as the program last wrote it (setText)
};

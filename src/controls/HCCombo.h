#pragma once
// HCCombo: the drop-down list with a hidden code column. Every row has a display text and a code
// text and, when the code is a whole number, a 32-bit item value. Windows fill it with name and
// code pairs, select a row by its code and read the selected row's name, code or item value back.
#include "controls/ControlSupport.h"
#include <QComboBox>
#include <QStringList>
#include <QWidget>
#include <stdexcept>

namespace kw::controls { class PropBag; }

// An index that names no row, or a property value the list can't take.
class HCComboError : public std::out_of_range {
public:
    HCComboError(int number, const char* what) : std::out_of_range(what), m_number(number) {}
    int number() const { return m_number; }
private:
    int m_number;
};

class HCCombo;

// The visible list; it hands its keys and focus changes to the owning HCCombo first.
class HCComboList : public QComboBox {
    Q_OBJECT
public:
    explicit HCComboList(HCCombo* owner);
    void showPopup() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    HCCombo* m_owner;
    kw::controls::FocusPresence m_focus;
};

class HCCombo : public QWidget {
    Q_OBJECT
public:
    using OleColor = kw::controls::OleColor;
    explicit HCCombo(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    HCComboList* cmbMain;
    // The hidden code column: row i is the code of cmbMain's row i; its text follows the selection.
    struct CodeColumn {
        QStringList rows;
        int listIndex = -1;
        QString text;
    } cmbExtItem;

    short BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(short v) { m_borderStyle = v; }
    // Adds a row: Item shown, Item2 its code (index -1 appends). A whole-number code within
    // ±2,147,483,647 also becomes the row's item value.
    void AddItem(const QString& Item, int Index = -1, const QString& Item2 = QString());
    void Clear();
    short ListCount() const { return short(cmbMain->count()); }
    short ListIndex() const { return short(cmbMain->currentIndex()); }
    void setListIndex(int index);
    bool AutoTab() const { return m_autoTab; }
    void setAutoTab(bool on) { m_autoTab = on; }
    bool AutoShowItem() const { return m_autoShowItem; }
    void setAutoShowItem(bool on) { m_autoShowItem = on; }
    void SetListSize(int TwipWidth, int TwipHeight);
    QString Text() const { return cmbMain->currentText(); }
    void setText(const QString& text);
    QString Text2() const { return cmbExtItem.text; }
    void setText2(const QString& text) { cmbExtItem.text = text; }
    QString List(int Index) const;
    void setList(int Index, const QString& text);
    QString List2(int Index) const;
    void setList2(int Index, const QString& text);
    // Index -2: the selected row.
    qint32 ItemData(int Index = -2) const;
    void setItemData(int Index, qint32 value);
    short NewIndex() const { return m_newIndex; }
    short FindItemData(qint32 nItem) const;
    // The first row whose code equals `code` exactly; with bMoveListidx that row is selected.
    short FindCODE(const QString& code, bool bMoveListidx = false);
    OleColor BackColor() const { return m_backColor; }
    void setBackColor(OleColor c);
    OleColor ForeColor() const { return m_foreColor; }
    void setForeColor(OleColor c);
    bool Enabled() const { return cmbMain->isEnabled(); }
    void setEnabled(bool on) { cmbMain->setEnabled(on); }
    QFont Font() const { return cmbMain->font(); }
    void setFont(const QFont& f);
    short BackStyle() const { return m_backStyle; }
    void setBackStyle(short v) { m_backStyle = v; }
    QWidget* hwnd() const { return const_cast<HCCombo*>(this); }
    bool FocusEffect() const { return m_focusEffect; }
    void setFocusEffect(bool on) { m_focusEffect = on; }
    OleColor FocusEffectParam() const { return m_focusEffectParam; }
    void setFocusEffectParam(OleColor c) { m_focusEffectParam = c; }

    void SetFocus() { cmbMain->setFocus(Qt::OtherFocusReason); }

    void UserControl_ReadProperties(const kw::controls::PropBag& bag);
    void UserControl_WriteProperties(kw::controls::PropBag& bag) const;

    // The list's background as now shown, and the open list's size in pixels set by SetListSize.
    OleColor ShownBackColor() const { return m_shownBack; }
    QSize DroppedListSize() const { return m_droppedSize; }

signals:
    void DblClick();
    void KeyDown(short& KeyCode, short& Shift);
    void KeyPress(short& KeyAscii);
    void KeyUp(short& KeyCode, short& Shift);
    void Click();
    void GotFocus();
    void LostFocus();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    friend class HCComboList;
    void onSelectionChanged(int index);
    void checkRow(int Index, int count) const;
    void paintList(OleColor c);

    short m_borderStyle = 0;
    short m_backStyle = 0;
    bool m_autoTab = true;
    bool m_autoShowItem = true;
    bool m_focusEffect = false;
    OleColor m_focusEffectParam = kw::controls::kDefaultFocusColor;
    OleColor m_backColor = kw::controls::kSysWindowBack;
    OleColor m_foreColor = kw::controls::kSysWindowText;
    OleColor m_shownBack = kw::controls::kSysWindowBack;
    short m_newIndex = -1;
    QSize m_droppedSize;
};

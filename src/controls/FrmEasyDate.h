#pragma once
// FrmEasyDate: the period quick-pick popup "기간 간편설정". Twenty-seven period buttons in seven rows
// (days, weeks, months, years, quarters, half-years, recent spans) set a from-to period in one click
// and close the popup; the row steppers shift the period shown; 확인 hands the two boxes back.
// The caller writes Text1/Text2, places and shows the popup, then reads OK, Text1 and Text2.
#include "controls/DateParts.h"
#include <QDialog>
#include <array>

class QFrame;
class QLabel;
class QPushButton;

namespace kw::controls { class FocusMoveGate; }

class FrmEasyDate : public QDialog {
    Q_OBJECT
public:
    explicit FrmEasyDate(QWidget* parent = nullptr);

    std::array<kw::controls::DateMaskBox*, 2> meDate{};
    std::array<kw::controls::UpDown*, 2> udMvDay{};
    std::array<QToolButton*, 2> cmdCaln{};
    std::array<QFrame*, 2> RectRound{};
    std::array<QFrame*, 2> Line1{};
    QPushButton* cmdOK;
    QPushButton* cmdClose;
    std::array<QPushButton*, 27> cmdTermCng{};
    std::array<QPushButton*, 12> cmdMvDate{};
    std::array<QLabel*, 7> Label1{};

    bool OK() const { return m_ok; }
    QString Text1() const { return m_text1; }
    // A date is stored and shown in the from box; any other text is ignored.
    void setText1(const QString& text);
    QString Text2() const { return m_text2; }
    void setText2(const QString& text);

    // The button handlers, as the buttons run them.
    void cmdTermCng_Click(int index);
    void cmdMvDate_Click(int index);
    void cmdCaln_Click(int index);
    void StepEasyDate(int index, int step);
    void cmdOK_Click();
    void cmdClose_Click();

private:
    // The arrival work of box i: today into an empty box; a text that is no date is left to the
    // leaving check, after whose date message (`afterMessage`) today takes its place.
    void boxEntered(int i, bool afterMessage = false);
    // focusLeft: the box has lost the focus (its return then runs the entering work); false for the
    // check before a move, which keeps the focus in the box.
    bool checkBox(int i, bool focusLeft);
    QWidget* makeStrip(int i);

    bool m_ok = false;
    QString m_text1;
    QString m_text2;
    kw::controls::FocusMoveGate* m_gate;
};

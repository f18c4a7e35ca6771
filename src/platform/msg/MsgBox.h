#pragma once
// The one seam every message box of the program goes through. The request and its answer need no
// widgets: rules code asks here, and whoever runs the program decides how a box is shown. The GUI's
// start-up installs the real dialog (kw::ui::installMessageBoxes in platform/ui/MsgBox.h); a test
// installs a script that records what was shown and answers from a queue; with neither, a box
// answers with its default button.
#include <QString>
#include <functional>

class QWidget;

namespace kw::ui {

// Button sets and answers keep the classic numbering the windows test against.
enum class Buttons { OK = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };
enum class Icon { None = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64 };
enum Answer { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

struct MsgBoxRequest {
    QString text;
    QString title;
    Buttons buttons = Buttons::OK;
    Icon icon = Icon::None;
    int defaultButton = 1;      // 1, 2 or 3: which button has the focus first
    QWidget* parent = nullptr;  // owner window of the box (only passed on; null: the active window)
    bool keepFocus = false;     // give the focus back to the control that had it once answered
};

// Shows a box and returns the answer (vbOK, vbYes, ...). Closing the box counts as Cancel
// (or as No/OK when the box has no Cancel button).
int msgBox(const MsgBoxRequest& request);
int msgBox(const QString& text, Buttons buttons = Buttons::OK, Icon icon = Icon::None,
           const QString& title = QString());

// A name the program did not make itself (a file name, a path, an entry of an archive, a sheet of a
// workbook) as a message names it: one piece read left to right, whatever letters it holds. The name
// stands between the Unicode isolates LRI and PDI, so no letter of it (Hebrew, Arabic) turns the
// words around it around, and none of theirs turns the name; a directional control the name holds itself (an
// override that would show "exe.txt" for "txt.exe", an isolate that would end this one) shows as
// U+FFFD instead of acting. The name's own characters are kept as they are.
QString nameInText(const QString& name);

// How many boxes are being shown right now (a box's own loop runs while it waits for its answer).
int boxesShowing();

// The answer of the box's default button (what Enter gives).
int defaultAnswer(const MsgBoxRequest& request);

// Title used when a caller gives none (the program title once the shell set it).
void setDefaultTitle(const QString& title);
QString defaultTitle();

// Test seam: replaces the installed dialog. Empty function: back to the installed dialog.
using MsgBoxHandler = std::function<int(const MsgBoxRequest&)>;
void setMsgBoxHandler(MsgBoxHandler handler);

// The way boxes are shown when no test handler is set (the GUI installs its dialog here).
void setMsgBoxPresenter(MsgBoxHandler presenter);

// A run of boxes the clerk may stop at any one of them (a run over the whole staff that asks about
// each employee in turn). While a run is open every box offers 취소 beside its own buttons (OK
// becomes OK/Cancel, Yes/No becomes Yes/No/Cancel; its default button stays). 취소 (and Esc, which
// answers Cancel) stops the run: that box answers as its No (or OK) would, and every later box of
// the run answers so without being shown; the run's owner asks stopped() and ends the run.
class StoppableRun {
public:
    StoppableRun();
    ~StoppableRun();
    StoppableRun(const StoppableRun&) = delete;
    StoppableRun& operator=(const StoppableRun&) = delete;
    bool stopped() const { return m_stopped; }
    // The request as the run shows it, and the answer the caller gets for what the clerk chose.
    MsgBoxRequest offerStop(MsgBoxRequest request) const;
    int answerFor(const MsgBoxRequest& asked, int answer);

private:
    StoppableRun* m_outer = nullptr;
    bool m_stopped = false;
};

// Keeping the focus (requests with keepFocus): called before a box is shown, it returns what
// gives the focus back afterwards. The GUI installs it; without one nothing is done.
using FocusKeeper = std::function<std::function<void()>()>;
void setFocusKeeper(FocusKeeper keeper);

} // namespace kw::ui

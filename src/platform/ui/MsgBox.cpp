#include "platform/ui/MsgBox.h"
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace kw::ui {
namespace {

int showReal(const MsgBoxRequest& r)
{
    QMessageBox box(r.parent ? r.parent : QApplication::activeWindow());
    box.setWindowTitle(r.title.isEmpty() ? defaultTitle() : r.title);
    box.setText(QString(r.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n'));
    switch (r.icon) {
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    }
    struct B { QMessageBox::StandardButton std; int answer; QString caption; };
    QList<B> buttons;
    switch (r.buttons) {
    case Buttons::OK: buttons = {{QMessageBox::Ok, vbOK, QStringLiteral("확인")}}; break;
    case Buttons::OKCancel:
        buttons = {{QMessageBox::Ok, vbOK, QStringLiteral("확인")}, {QMessageBox::Cancel, vbCancel, QStringLiteral("취소")}};
        break;
    case Buttons::AbortRetryIgnore:
        buttons = {{QMessageBox::Abort, vbAbort, QStringLiteral("중단")}, {QMessageBox::Retry, vbRetry, QStringLiteral("다시 시도")},
                   {QMessageBox::Ignore, vbIgnore, QStringLiteral("무시")}};
        break;
    case Buttons::YesNoCancel:
        buttons = {{QMessageBox::Yes, vbYes, QStringLiteral("예")}, {QMessageBox::No, vbNo, QStringLiteral("아니요")},
                   {QMessageBox::Cancel, vbCancel, QStringLiteral("취소")}};
        break;
    case Buttons::YesNo:
        buttons = {{QMessageBox::Yes, vbYes, QStringLiteral("예")}, {QMessageBox::No, vbNo, QStringLiteral("아니요")}};
        break;
    case Buttons::RetryCancel:
        buttons = {{QMessageBox::Retry, vbRetry, QStringLiteral("다시 시도")}, {QMessageBox::Cancel, vbCancel, QStringLiteral("취소")}};
        break;
    }
    QMessageBox::StandardButtons set;
    for (const B& b : buttons) set |= b.std;
    box.setStandardButtons(set);
    for (const B& b : buttons) box.button(b.std)->setText(b.caption);
    const int def = qBound(1, r.defaultButton, int(buttons.size())) - 1;
    box.setDefaultButton(buttons[def].std);
    // Esc: Cancel when present, else the only/negative button.
    if (set.testFlag(QMessageBox::Cancel)) box.setEscapeButton(QMessageBox::Cancel);
    else if (set.testFlag(QMessageBox::No)) box.setEscapeButton(QMessageBox::No);
    else box.setEscapeButton(buttons.last().std);
    const int res = box.exec();
    for (const B& b : buttons)
        if (res == b.std) return b.answer;
    if (set.testFlag(QMessageBox::Cancel)) return vbCancel;
    return buttons.last().answer;
}
} // namespace

void installMessageBoxes()
{
    setMsgBoxPresenter(showReal);
    setFocusKeeper([]() -> std::function<void()> {
        QPointer<QWidget> focused = QApplication::focusWidget();
        return [focused] {
            if (focused && focused->isEnabled() && focused->isVisible()) focused->setFocus(Qt::OtherFocusReason);
        };
    });
}

} // namespace kw::ui

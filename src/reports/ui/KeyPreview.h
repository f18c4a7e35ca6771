#pragma once
// Keys seen by a window before its controls: the handler gets every key pressed while the focus is
// anywhere inside the window and returns true when it used the key (the control then never sees it).
#include <QObject>
#include <functional>

class QWidget;

namespace kw::reports {

class KeyPreview : public QObject {
public:
    using Handler = std::function<bool(int key, Qt::KeyboardModifiers mods)>;
    KeyPreview(QWidget* form, Handler handler);
    ~KeyPreview() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_form;
    Handler m_handler;
};

} // namespace kw::reports

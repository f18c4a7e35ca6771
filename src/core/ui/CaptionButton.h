#pragma once
// A push button whose caption ends in blanks that the window's design kept as room beside it: the
// button shows and sizes itself by the caption without those blanks, so a strip of buttons needs no
// room for them. text() stays the caption as given.
#include <QPushButton>

namespace kw::ui {

class CaptionButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The caption as shown: without its trailing blanks.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* e) override;
};

} // namespace kw::ui

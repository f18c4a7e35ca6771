/*
 * Shared window helpers: a picture-open dialog that remembers its folder for the run, a colour
 * dialog working in classic RGB values, select-all for the focused control, popup placement in
 * twips beside an anchor with a screen check, key-driven focus moves, and the required-field test,
 * which reads text through ControlText.
 */
#include "core/ui/modDialogs.h"
#include "core/ui/FocusMove.h"
#include "core/ui/FormWindow.h"
#include "core/ui/SSPanel.h"
#include "core/ui/Units.h"
#include "core/ui/modMsgBox.h"
#include "platform/db/DbError.h"
#include "platform/os/ProgramFolder.h"
#include "platform/ui/DialogService.h"
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

namespace {
// Holds the folder of the last picture chosen. It is empty until a picture is chosen and is kept
// only for this process.
QString g_lastPictureFolder;
}

QString ShowOpenPictureDialog(QWidget* owner, const QString& title, const QString& fileName, const QString& filter)
{
    if (g_lastPictureFolder.isEmpty() || !QDir(g_lastPictureFolder).exists())
        g_lastPictureFolder = kw::os::programFolder();
    // The filter comes in the classic "description|patterns" form and is converted to Qt's form
    // before the dialog opens.
    const QString classic =
        filter.isEmpty() ? QStringLiteral("Pictures (*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif") : filter;
    const QString path = kw::ui::getOpenFileName(owner, title, g_lastPictureFolder, fileName,
                                                 kw::ui::qtFilterFromClassic(classic));
    if (path.isEmpty()) return QString();
    // Takes the later of the two separators, so paths with forward slashes and paths with
    // backslashes both keep their folder. A bare file name (cut -1) leaves the remembered folder
    // as it was.
    const int cut = qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    if (cut >= 0) g_lastPictureFolder = path.left(cut);
    return path;
}

long ShowColorDialog(QWidget* owner, const QString& title, long color)
{
    kw::ui::DialogRequest r;
    r.kind = kw::ui::DialogKind::Color;
    r.parent = owner;
    r.title = title;
    r.color = kw::ui::ColorFromRGB(color);
    const kw::ui::DialogResult res = kw::ui::showDialog(r);
    // The dialog works in QColor; the result is packed back into one value, so (0,128,128) gives
    // 8421376.
    return res.accepted ? kw::ui::RGBFromColor(res.color) : -1;
}

void SelectAllText()
{
    // Prefers the focused control of the active window, and falls back to the application's focus
    // widget when no window is active.
    QWidget* active = QApplication::activeWindow();
    QWidget* w = active ? active->focusWidget() : QApplication::focusWidget();
    if (!w) return;
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        // A masked box holds its literals even when nothing was typed.
        QString typed = edit->text();
        // Removes everything but letters and digits, so a masked box that shows only its literal
        // separators counts as empty.
        if (!edit->inputMask().isEmpty()) typed.remove(QRegularExpression(QStringLiteral("[^\\p{L}\\p{N}]")));
        // An empty box gets its caret at the start instead of a selection over the literals.
        if (typed.isEmpty()) {
            edit->deselect();
            edit->setCursorPosition(0);
        } else {
            edit->selectAll();
        }
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
        spin->selectAll();
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // Only an editable combo has a line edit; a non-editable one is left as it is.
        if (combo->lineEdit()) combo->lineEdit()->selectAll();
    } else if (auto* text = qobject_cast<QTextEdit*>(w)) {
        text->selectAll();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        plain->selectAll();
    }
}

namespace {
// Moves a top-level window that reaches past the work area of its screen back inside it; a window
// larger than the area keeps its top-left corner in it. A window not shown yet is measured at the
// size showing will give it.
void keepInsideScreen(QWidget* window)
{
    QWidget* f = kw::ui::FormFrame(window);
    // A frame that is not top-level lies inside the MDI area and is left where it is.
    if (!f->isWindow()) return;
    QRect g = f->frameGeometry();
    // Before the first show, and without an explicit resize, the geometry is not yet the final
    // size, so the size hint (at least the minimum size) is used instead.
    if (!f->isVisible() && !f->testAttribute(Qt::WA_Resized)) g.setSize(f->sizeHint().expandedTo(f->minimumSize()));
    QScreen* screen = QGuiApplication::screenAt(g.topLeft());
    // When no screen lies under the top-left corner, the window's own screen is used, then the
    // primary screen.
    if (!screen) screen = f->screen() ? f->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // Caps the position at the right edge first and then raises it to the left edge, so a window
    // wider than the area gets x = area.left(). With an area of 0..1919, a width of 800 and a left
    // of 1500, x becomes min(1500, 1120) = 1120.
    const int x = qMax(area.left(), qMin(g.left(), area.right() + 1 - g.width()));
    const int y = qMax(area.top(), qMin(g.top(), area.bottom() + 1 - g.height()));
    if (x != g.left() || y != g.top()) f->move(x, y);
}
} // namespace

void PlacePopupForm(QWidget* window, QWidget* anchor, int horizontal, int vertical, long dx, long dy)
{
    using namespace kw::ui;
    const double w = FormWidth(window);
    const double h = FormHeight(window);
    double left = 0, top = 0;
    if (!anchor) {
        QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
        // Without any screen, a 1024x768 area is assumed so that centring still gives a position.
        const QRect s = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
        // Centres on the whole screen geometry, not the work area. A 1920-pixel screen is 28800
        // twips, so a 9000-twip window gets left 9900.
        left = (pxToTwips(s.width()) - w) / 2;
        top = (pxToTwips(s.height()) - h) / 2;
    } else {
        // The anchor's top-left corner in global pixels, converted to twips to match the window
        // size and MoveForm.
        const QPoint p = anchor->mapToGlobal(QPoint(0, 0));
        const double ax = pxToTwips(p.x()), ay = pxToTwips(p.y());
        const double aw = pxToTwips(anchor->width()), ah = pxToTwips(anchor->height());
        switch (horizontal) {
        case 0: left = ax; break;
        case 1: left = ax + aw - w; break;
        // Leaves equal overhang on both sides, and a window narrower than the anchor sits inside
        // it.
        case 2: left = ax - (w - aw) / 2; break;
        default: left = 0; break;
        }
        switch (vertical) {
        case 3: top = ay + ah; break;
        // The window's bottom edge meets the anchor's top edge.
        case 4: top = ay - h; break;
        case 5: top = ay - (h - ah) / 2; break;
        case 6: top = ay; break;
        default: top = 0; break;
        }
    }
    MoveForm(window, left + dx, top + dy);
    // A popup placed at its anchor stays on the screen, also when it opens low or far right; once
    // shown, with its frame, it is checked again.
    keepInsideScreen(window);
    // A window not shown yet is checked again on a later turn of the event loop. The QPointer lets
    // that check skip a window that has been destroyed or is still hidden.
    if (!window->isVisible())
        QTimer::singleShot(0, window, [w = QPointer<QWidget>(window)] {
            if (w && w->isVisible()) keepInsideScreen(w);
        });
}

void EnterToTab(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        kw::ui::PostFocusMove(true);
        break;
    case Qt::Key_Up:
        kw::ui::PostFocusMove(false);
        break;
    default:
        break;
    }
}

namespace kw::ui {

QString ControlText(const QWidget* control)
{
    // A null control raises error 91 instead of being dereferenced.
    if (!control) throw kw::db::DbException(91, QStringLiteral("Object variable or With block variable not set"));
    if (auto* e = qobject_cast<const QLineEdit*>(control)) return e->text();
    if (auto* c = qobject_cast<const QComboBox*>(control)) return c->currentText();
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(control)) return s->text();
    if (auto* t = qobject_cast<const QTextEdit*>(control)) return t->toPlainText();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(control)) return p->toPlainText();
    // Any other widget is read through a "text" property when it declares one.
    const QVariant v = control->property("text");
    if (v.isValid()) return v.toString();
    // A composite control (the typed text box) holds its text in the box it passes the focus to.
    if (QWidget* box = control->focusProxy(); box && box != control) return ControlText(box);
    throw kw::db::DbException(438, QStringLiteral("Object doesn't support this property or method"));
}

} // namespace kw::ui

bool CheckRequired(QWidget* control, const QString& caption, bool zeroIsEmpty)
{
    // A null or textless control throws here, before any message is shown.
    const QString text = kw::ui::ControlText(control);
    // Returns false at once for a filled field. "0" counts as empty only with zeroIsEmpty; " " and
    // "0.0" count as filled.
    if (!(text.isEmpty() || (zeroIsEmpty && text == QLatin1String("0")))) return false;
    // Without a caption, a general message is shown instead of the bracketed field name.
    ShowInfo(caption.isEmpty() ? QStringLiteral("필수 입력사항을 입력하지 않았습니다.")
                               : QStringLiteral("[") + caption + QStringLiteral("]은(는) 필수 입력 사항입니다."),
             QStringLiteral("필수입력"));
    // A composite control is disabled through the box it passes the focus to.
    const QWidget* box = control->focusProxy();
    // The field takes the focus only when it is visible and enabled and its focus proxy, if it has
    // one, is enabled too.
    if (control->isVisible() && control->isEnabled() && (!box || box->isEnabled()))
        control->setFocus(Qt::OtherFocusReason);
    return true;
}

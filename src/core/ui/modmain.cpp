#include "core/ui/modmain.h"
#include "core/modGlobal.h"
#include "core/ui/FormWindow.h"
#include "core/ui/MainWindowAccess.h"
#include "core/ui/SSPanel.h"
#include "core/ui/modFormIni.h"
#include "core/ui/Units.h"
#include "platform/db/DbError.h"
#include <QGuiApplication>
#include <QHash>
#include <QLayout>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <exception>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QHeaderView>
#include <QMdiArea>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace kw::ui {

QString ButtonImageKey(const QString& buttonName)
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        auto add = [&t](std::initializer_list<const char*> names, const char* key) {
            for (const char* n : names) t.insert(QString::fromLatin1(n), QString::fromUtf8(key));
        };
        add({"btnPrint"}, "인쇄");
        add({"btnBillPrint", "btnRecPrint"}, "영수증");
        add({"btnSMS"}, "문자");
        add({"btnExcel"}, "엑셀");
        add({"btnHelp"}, "도움말");
        add({"btnSave", "btnPay"}, "저장");
        add({"btnQuery", "btnFind", "btnCharge", "btnView", "btnAccount", "btnFindClient", "btnFindProduct",
             "btnFindCard"},
            "조회");
        add({"btnRecAdd", "btnAdd", "btnFrePay"}, "추가");
        add({"btnRecEdit", "btnEdit"}, "수정");
        add({"btnSel", "btnSelect"}, "선택");
        add({"btnRecDel", "btnDel", "btnDelete"}, "삭제");
        add({"btnOK"}, "확인");
        add({"btnCancel", "btnClose"}, "닫기");
        return t;
    }();
    return table.value(buttonName);
}

} // namespace kw::ui

using namespace kw::ui;

namespace {
constexpr long kTeal = RGB(0, 128, 128);
constexpr long kLightGreen = RGB(185, 220, 185);
constexpr long kLightBlue = RGB(204, 226, 244);
constexpr long kBlue = RGB(0, 0, 255);

// A control array element keeps its array name before "_<index>" (btnClose_1 is a btnClose).
QString controlBaseName(const QWidget* w)
{
    static const QRegularExpression element(QStringLiteral("_\\d+$"));
    return QString(w->objectName()).remove(element);
}

// The width a button needs for its picture and caption, frame and margins included (without the
// style's least width of a captioned button).
int pictureButtonWidth(const QPushButton* button)
{
    const QString caption = QString(button->text()).remove(u'&');
    const QStyle* style = button->style();
    return button->fontMetrics().horizontalAdvance(caption) + button->iconSize().width() + 4 +
           style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
           2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
}

// Dresses the themed caption panels and the standard buttons; a button whose picture the main
// window's image list lacks stops the dressing with error 35601.
void dressTheme(QWidget* form, MainWindowBase* main)
{
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (auto* panel = qobject_cast<SSPanel*>(w)) {
            const long back = panel->BackColor();
            if (back == kTeal || back == kLightGreen) {
                panel->setBackColor(kLightBlue);
                panel->setForeColor(panel->Caption().startsWith(u'*') ? kBlue : 0);
            }
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            button->unsetCursor();
            const QString key = ButtonImageKey(controlBaseName(button));
            if (key.isEmpty() || !main) continue;
            if (!main->hasImageListKey(key))
                throw kw::db::DbException(35601, QStringLiteral("Element not found"));
            button->setIcon(main->imageListIcon(key));
            // A button of fixed width, made for its caption alone, widens to show its picture too.
            if (button->minimumWidth() == button->maximumWidth()) {
                const int need = pictureButtonWidth(button);
                if (button->maximumWidth() < need) button->setFixedWidth(need);
            }
        }
    }
}

// A window whose controls need more room than its set size opens at the size they need (a window
// of fixed size keeps a fixed size, the larger one). A child window's size is its outer size, so its
// frame is added to what its controls need.
void growToContents(QWidget* form)
{
    if (!form->layout()) return;
    // A layout that fixes the window's size sets it only when it runs, at the latest when the window
    // shows: run it now, so the window is measured and placed at the size it will open with.
    if (form->layout()->sizeConstraint() == QLayout::SetFixedSize) form->layout()->activate();
    // What the controls need, and never less than the window's own minimum (its size, when fixed).
    const QSize need = form->minimumSizeHint().expandedTo(form->minimumSize());
    if (!need.isValid()) return;
    QSize extra(0, 0);
    if (QMdiSubWindow* sub = MdiFrame(form)) {
        const int frame = sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
        QStyleOptionTitleBar title;
        title.initFrom(sub);
        extra = QSize(2 * frame, frame + sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &title, sub));
    }
    QWidget* outer = FormFrame(form);
    const QSize grown = outer->size().expandedTo(need + extra);
    if (grown == outer->size()) return;
    if (form->minimumSize() == form->maximumSize()) form->setFixedSize(grown - extra);
    else if (form->maximumWidth() < grown.width() - extra.width() || form->maximumHeight() < grown.height() - extra.height())
        form->setMaximumSize(form->maximumSize().expandedTo(grown - extra));
    outer->resize(grown);
}
// The pixels a table needs to show every column and every row, headers and frame included.
QSize tableContents(const QTableView* v)
{
    const QHeaderView* cols = v->horizontalHeader();
    const QHeaderView* rows = v->verticalHeader();
    const int frame = 2 * v->frameWidth();
    return {frame + (rows->isVisible() ? rows->width() : 0) + cols->length(),
            frame + (cols->isVisible() ? cols->height() : 0) + rows->length()};
}

// A list window that opens without a saved size grows, once it shows with its first rows, by what
// its tables need to show every column and row, as far as there is room: the main window's client
// area for a child window (which stays centred across its width), the screen's free area for a
// window of its own (with its frame). A table whose rows don't all fit gets a scroll bar, which
// takes width of its own (and one whose columns don't, height).
void growToTables(QWidget* form)
{
    QMdiSubWindow* sub = MdiFrame(form);
    // A window restored at its saved size keeps it; a child window only widens to show columns its
    // list has gained since that size was saved (the one company's columns, a breakdown's columns).
    const bool saved = form->property("kwSavedSize").toBool();
    if (saved && (!sub || !GainedListColumns(form))) return;
    QWidget* outer = FormFrame(form);
    if (!outer->isVisible() || outer->isMaximized() || outer->isMinimized() || outer->isFullScreen()) return;
    QRect area;
    QSize frame(0, 0);
    if (sub) {
        if (!sub->mdiArea()) return;
        area = QRect(QPoint(0, 0), sub->mdiArea()->viewport()->size());
    } else {
        QScreen* screen = outer->screen();
        if (!screen) return;
        area = screen->availableGeometry();
        frame = outer->frameGeometry().size() - outer->size();
    }
    const QSize room = (area.size() - frame).boundedTo(outer->maximumSize()).expandedTo(outer->size());
    const int bar = outer->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, outer);
    QSize size = outer->size();
    for (QTableView* v : form->findChildren<QTableView*>()) {
        if (!v->isVisible() || v->window() != form->window()) continue;
        QSize need = tableContents(v);
        if (need.height() > room.height() - outer->height() + v->height()) need.rwidth() += bar;
        if (need.width() > room.width() - outer->width() + v->width()) need.rheight() += bar;
        size = size.expandedTo(outer->size() + (need - v->size()));
    }
    size = size.boundedTo(room);
    if (saved) size.setHeight(outer->height());
    if (size == outer->size()) return;
    outer->resize(size);
    if (sub) {
        const int left = form->property("kwSavedPlace").toBool() ? std::min(sub->x(), room.width() - size.width())
                                                                 : (room.width() - size.width()) / 2;
        sub->move(std::max(0, left), sub->y());
    } else {
        const QRect f = outer->frameGeometry();
        const int left = std::max(area.left(), std::min(f.left(), area.right() + 1 - (size.width() + frame.width())));
        const int top = std::max(area.top(), std::min(f.top(), area.bottom() + 1 - (size.height() + frame.height())));
        if (left != f.left() || top != f.top()) outer->move(left, top);
    }
}

// Runs growToTables once for a window of its own, after its first show has laid it out; it waits (a
// second at most) for the frame the window manager puts round it.
class GrowToTablesOnShow : public QObject {
public:
    explicit GrowToTablesOnShow(QWidget* form) : QObject(form), m_form(form)
    {
        setObjectName(QStringLiteral("kwGrowToTablesOnShow"));
        form->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Show) {
            m_form->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { attempt(20); });
        }
        return false;
    }

private:
    void attempt(int left)
    {
        QWidget* outer = m_form ? FormFrame(m_form) : nullptr;
        if (outer && outer->frameGeometry().size() == outer->size() && left > 0) {
            QTimer::singleShot(50, this, [this, left] { attempt(left - 1); });
            return;
        }
        if (m_form) growToTables(m_form);
        deleteLater();
    }
    QPointer<QWidget> m_form;
};

// A child window is fitted into the main window's client area when it first shows and again each time
// that area changes size, until the clerk moves or sizes it: the place and size its layout file saved
// (fitted into the area), then grown by what its tables need, as far as the area has room. The list
// the start opens shows while the window manager is still taking the main window from its remembered
// normal size to its maximised one: the window ends fitted to the area the main window ends with,
// however long the window manager takes. It widens again while it is open when its tables show more
// columns than they did (a breakdown by employee adds the department and position).
class ChildWindowFit : public QObject {
public:
    explicit ChildWindowFit(QWidget* form) : QObject(form), m_form(form)
    {
        setObjectName(QStringLiteral("kwChildWindowFit"));
        form->installEventFilter(this);
        m_refit.setSingleShot(true);
        m_refit.setInterval(0);
        connect(&m_refit, &QTimer::timeout, this, [this] { refit(); });
        m_widen.setSingleShot(true);
        m_widen.setInterval(0);
        connect(&m_widen, &QTimer::timeout, this, [this] { widen(); });
    }
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == m_form && e->type() == QEvent::Show && !m_shown) {
            m_shown = true;
            if (QMdiSubWindow* sub = MdiFrame(m_form); sub && sub->mdiArea()) {
                m_area = sub->mdiArea()->viewport();
                m_area->installEventFilter(this);
            }
            for (QTableView* v : m_form->findChildren<QTableView*>()) {
                connect(v->horizontalHeader(), &QHeaderView::sectionResized, &m_widen, qOverload<>(&QTimer::start));
                connect(v->horizontalHeader(), &QHeaderView::sectionCountChanged, &m_widen, qOverload<>(&QTimer::start));
            }
            m_refit.start();
        } else if (watched == m_area && e->type() == QEvent::Resize && m_shown) {
            m_refit.start();
        }
        return false;
    }

private:
    // The clerk has moved or sized the window since it was last fitted: it stays as the clerk left it.
    bool clerkMoved(const QWidget* outer) const { return m_fitted.isValid() && outer->geometry() != m_fitted; }
    void refit()
    {
        QWidget* outer = m_form ? FormFrame(m_form) : nullptr;
        if (!outer || outer == m_form || outer->isMaximized() || outer->isMinimized()) return;
        if (clerkMoved(outer)) {
            stopFollowingArea();
            return;
        }
        const bool savedPlace = RefitSavedPlace(m_form) && m_form->property("kwSavedPlace").toBool();
        growToTables(m_form);
        // Without a saved place the window stays centred across the client area's width.
        if (!savedPlace && m_area) outer->move(std::max(0, (m_area->width() - outer->width()) / 2), outer->y());
        m_fitted = outer->geometry();
        m_columns = shownColumns();
    }
    int shownColumns() const { return ShownListColumns(m_form); }
    // More columns shown than at the last fit: the window widens to them.
    void widen()
    {
        QWidget* outer = m_form ? FormFrame(m_form) : nullptr;
        if (!outer || outer == m_form || !outer->isVisible() || m_columns < 0) return;
        const int columns = shownColumns();
        if (columns > m_columns) {
            const bool following = !clerkMoved(outer);
            growToTables(m_form);
            if (following) m_fitted = outer->geometry();
        }
        m_columns = columns;
    }
    void stopFollowingArea()
    {
        if (m_area) m_area->removeEventFilter(this);
        m_area = nullptr;
    }
    QPointer<QWidget> m_form;
    QPointer<QWidget> m_area;   // the MDI area's viewport
    bool m_shown = false;
    QRect m_fitted;             // the frame's geometry as last fitted
    int m_columns = -1;         // the columns shown at the last fit
    QTimer m_refit, m_widen;
};

// Asks for the growth once (a list window of its own asks through the property "kwListWindow"); a
// child window is fitted to the client area from its show on.
void growToTablesWhenShown(QWidget* form)
{
    if (form->isVisible()) return;
    if (IsMDIChild(form)) {
        if (!form->findChild<QObject*>(QStringLiteral("kwChildWindowFit"), Qt::FindDirectChildrenOnly)) new ChildWindowFit(form);
    } else if (!form->findChild<QObject*>(QStringLiteral("kwGrowToTablesOnShow"), Qt::FindDirectChildrenOnly)) {
        new GrowToTablesOnShow(form);
    }
}
} // namespace

void InitFormStyle(QWidget* form, bool setIcon)
{
    if (!form) return;
    MainWindowBase* main = EnsureMainWindow();

    // The theme first: the pictures it puts on buttons widen them, and the opening size below makes
    // room for them. A missing picture is reported once the window is placed.
    std::exception_ptr dressFailure;
    if (g_bColorTheme) {
        try {
            dressTheme(form, main);
        } catch (...) {
            dressFailure = std::current_exception();
        }
    }

    if (StartUpPosition(form) == 0) {
        if (IsMDIChild(form) && main && main != form) {
            AttachMdiChild(form);
            growToContents(form);
            growToTablesWhenShown(form);
            double left = (main->ScaleWidth() - FormWidth(form)) / 2;
            // A window that fits the screen opens no further left than the client area's edge: the
            // main window may still be on its way to its maximised size, and a window beyond the
            // edge would leave the client area with a scroll bar.
            if (QScreen* screen = main->screen(); left < 0 && screen &&
                                                  FormWidth(form) <= pxToTwips(screen->availableGeometry().width()))
                left = 0;
            MoveForm(form, left, 0);
        } else {
            // Centred by its (grown) size and kept on the screen: its top left corner never above or
            // left of the screen's free area, so no part of it opens out of reach.
            growToContents(form);
            QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
            const QRect s = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
            const QRect free = screen ? screen->availableGeometry() : s;
            double left = (pxToTwips(s.width()) - FormWidth(form)) / 2 + pxToTwips(s.x());
            double top = (pxToTwips(s.height()) - FormHeight(form)) / 2 + pxToTwips(s.y());
            left = std::max(std::min(left, pxToTwips(free.x() + free.width()) - FormWidth(form)), pxToTwips(free.x()));
            top = std::max(std::min(top, pxToTwips(free.y() + free.height()) - FormHeight(form)), pxToTwips(free.y()));
            MoveForm(form, left, top);
            if (form != main) KeepInViewWhenShown(form);
            if (form->property("kwListWindow").toBool()) growToTablesWhenShown(form);
        }
    }

    if (setIcon && main && main != form) {
        form->setWindowIcon(main->windowIcon());
        if (QWidget* frame = FormFrame(form); frame != form) frame->setWindowIcon(main->windowIcon());
    }
    if (dressFailure) std::rethrow_exception(dressFailure);
}

void SetupForm(QWidget* form, bool setIcon) { InitFormStyle(form, setIcon); }

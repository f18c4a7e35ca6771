#include "core/ui/modFormIni.h"
#include "platform/msg/MsgBox.h"
#include "core/text/VbConv.h"
#include "core/ui/FormWindow.h"
#include "core/ui/LayoutGrid.h"
#include "core/ui/modFrmCtrl.h"
#include "core/ui/modMsgBox.h"
#include "core/ui/Units.h"
#include "platform/db/DbError.h"
#include "platform/os/ProgramFolder.h"
#include "platform/settings/IniFile.h"
#include "platform/ui/MsgBox.h"
#include <QDir>
#include <QHeaderView>
#include <QTableView>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QScreen>
#include <QFile>
#include <QWidget>
#include <cmath>

using kw::settings::IniRead;
using kw::settings::IniWrite;
using namespace kw::ui;

namespace kw::ui {
namespace {
LayoutGridResolver g_resolver;
}

void setLayoutGridResolver(LayoutGridResolver resolver) { g_resolver = std::move(resolver); }

std::shared_ptr<LayoutGrid> layoutGridOf(QWidget* widget)
{
    if (!widget) return nullptr;
    if (g_resolver)
        if (auto g = g_resolver(widget)) return g;
    if (auto* g = dynamic_cast<LayoutGrid*>(widget)) return std::shared_ptr<LayoutGrid>(g, [](LayoutGrid*) {});
    return nullptr;
}

} // namespace kw::ui

namespace {

// The place and size the layout file gave a child window (twips; NaN or 0 where it gave none) and
// its allow-negative-left flag.
const char* const kSavedGeometry = "kwSavedGeometry";
// The columns a child window's lists showed when its size was saved ("ListColumns" of the layout file).
const char* const kSavedColumns = "kwSavedColumns";

QString iniFolder() { return kw::os::joinPath(kw::os::programDataFolder(), QStringLiteral("FormIni")); }

void ensureFolder() { QDir().mkpath(iniFolder()); }

// A value as the classic reader sees it: at most its first 9 characters, blanks removed.
QString readValue(const QString& path, const QString& section, const QString& key, const QString& def = QString())
{
    if (key.isEmpty()) return def;
    return IniRead(path, section, key, def).left(9).trimmed();
}

// A flag: only its first character counts.
QChar readFlag(const QString& path, const QString& section, const QString& key, const QString& def)
{
    const QString v = key.isEmpty() ? def : IniRead(path, section, key, def).trimmed();
    return v.isEmpty() ? QChar() : v.at(0);
}

bool readNumber(const QString& path, const QString& section, const QString& key, double* value)
{
    return kw::text::IsNumericText(readValue(path, section, key), value);
}

// Whole numbers without a decimal point, others in their shortest form.
QString numberText(double v)
{
    if (v == std::trunc(v) && std::fabs(v) < 1e15) return QString::number(qint64(v));
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

QString gridKey(QWidget* grid, short index)
{
    const QString name = ControlArrayName(grid);
    return index >= 0 ? name + QStringLiteral("_") + QString::number(index) : name;
}

void applyFontAndRows(LayoutGrid& g, const QString& path, const QString& key)
{
    const QString section = key + QStringLiteral("_General");
    const double font = kw::text::Val(readValue(path, section, QStringLiteral("FontSize")));
    if (font > 0) g.setFontSize(font);
    const double rows = kw::text::Val(readValue(path, section, QStringLiteral("RowHeight")));
    if (rows > 0) g.setRowHeights(rows, rows + 2);
}

bool isError380(const std::exception& e)
{
    const auto* db = dynamic_cast<const kw::db::DbException*>(&e);
    return db && db->number() == 380;
}

void showModuleError(const QString& proc, const QString& extra = QString())
{
    kw::ui::msgBox(QStringLiteral("Error %1 (%2) in procedure %3 of Module modFormIni")
                           .arg(Err().number)
                           .arg(Err().description, proc) +
                       extra,
                   kw::ui::Buttons::OK, kw::ui::Icon::None);
}

} // namespace

QString FormIniPath(QWidget* form, const QString& iniKey)
{
    return kw::os::joinPath(iniFolder(), FormName(form) + iniKey + QStringLiteral(".ini"));
}

namespace {
// A place saved on a larger screen (or a larger main window) is moved and shrunk into what can be
// seen now: the available screen for a window, the main window's client area for a child window.
// A window's place read while the window manager still frames it may be a passing one at the screen's
// corner: a check made then (`passing`) only brings the window back over the right and bottom edges and
// leaves the top and left edges to the check made once the place has settled.
void keepInView(QWidget* form, bool allowNegativeLeft, bool passing = false)
{
    QWidget* f = FormFrame(form);
    if (!f || f->isMaximized() || f->isMinimized()) return;
    QRect bounds;
    if (f->isWindow()) {
        QScreen* screen = QGuiApplication::screenAt(f->frameGeometry().center());
        if (!screen) screen = f->screen();
        if (!screen) screen = QGuiApplication::primaryScreen();
        if (!screen) return;
        bounds = screen->availableGeometry();
    } else if (QWidget* area = f->parentWidget()) {
        bounds = area->rect();
    }
    if (bounds.width() < 100 || bounds.height() < 100) return;   // no room known yet
    const QRect frame = f->isWindow() ? f->frameGeometry() : f->geometry();
    int width = std::min(frame.width(), bounds.width());
    int height = std::min(frame.height(), bounds.height());
    if (!f->isWindow() && f != form) {
        // A child window is never made smaller than its controls need (its layout keeps only a window
        // of its own from that): squeezed, they would lie over one another. It then reaches past the
        // client area, which scrolls.
        const QSize least = form->minimumSizeHint().expandedTo(form->minimumSize()) + (f->size() - form->size());
        width = std::max(width, std::min(frame.width(), least.width()));
        height = std::max(height, std::min(frame.height(), least.height()));
    }
    int left = std::min(frame.left(), bounds.right() + 1 - width);
    int top = std::min(frame.top(), bounds.bottom() + 1 - height);
    if (!allowNegativeLeft && !passing) left = std::max(left, bounds.left());
    if (!passing) top = std::max(top, bounds.top());
    if (width != frame.width()) SetFormWidth(form, pxToTwips(width));
    if (height != frame.height()) SetFormHeight(form, pxToTwips(height));
    if (left != frame.left() || top != frame.top()) MoveForm(form, pxToTwips(left), pxToTwips(top));
}

// A window not shown yet has no frame: once it shows, its place is checked again with the frame.
// The saved width and height are those of the window with its frame, which the window manager puts
// round it only after it maps: they are given again once the frame is known, so that a window
// closed and opened again keeps its size instead of growing by its frame each time.
class KeepInViewOnShow : public QObject {
public:
    KeepInViewOnShow(QWidget* form, QWidget* frame, bool allowNegativeLeft, double width, double height)
        : QObject(frame), m_form(form), m_allowNegativeLeft(allowNegativeLeft), m_width(width), m_height(height)
    {
        setObjectName(QStringLiteral("kwKeepInViewOnShow"));
        m_settled.setSingleShot(true);
        m_settled.setInterval(60);
        connect(&m_settled, &QTimer::timeout, this, [this] { settled(); });
        frame->installEventFilter(this);
    }
    // The check already waiting for the window's first show, or null.
    static KeepInViewOnShow* of(QWidget* frame)
    {
        return static_cast<KeepInViewOnShow*>(
            frame->findChild<QObject*>(QStringLiteral("kwKeepInViewOnShow"), Qt::FindDirectChildrenOnly));
    }
    void setSaved(bool allowNegativeLeft, double width, double height)
    {
        m_allowNegativeLeft = allowNegativeLeft;
        m_width = width;
        m_height = height;
    }
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (m_awaitingNormal) {
            // Opened maximised: the normal place the window manager gives back when the window leaves
            // that state (the place saved, perhaps on a larger screen) is checked once it has settled.
            // The state, the frame and the place come in separate reports: the window is checked after
            // each has settled, for two seconds from the change of state.
            const QEvent::Type t = e->type();
            if ((t == QEvent::WindowStateChange || t == QEvent::Move || t == QEvent::Resize) && m_form &&
                FormWindowState(m_form) == 0) {
                if (t == QEvent::WindowStateChange) QTimer::singleShot(2000, this, [this] { release(); });
                m_settled.start();
            }
            return false;
        }
        // The window manager reports the frame in more than one step: while it puts the frame round
        // the window, the window may read for a moment as lying at the screen's corner. The place is
        // checked once the reports have stopped for a moment, so that such a passing place is never
        // taken for the window's own and the window is not moved there.
        if (e->type() == QEvent::Show && !m_shown) {
            m_shown = true;
            // Without its frame yet, the window is checked as it stands as soon as it shows.
            QTimer::singleShot(0, this, [this] { settled(); });
            // A window system without frames (or one that never tells) leaves the size as given.
            QTimer::singleShot(2000, this, [this] { finish(false); });
        }
        if (m_shown && (e->type() == QEvent::Move || e->type() == QEvent::Resize)) {
            m_quiet = true;
            m_settled.start();
        }
        return false;
    }

private:
    // With the frame known the check is final, once the place has stopped changing; without it (the
    // frame may come yet) the window is checked once as it stands.
    void settled()
    {
        if (m_awaitingNormal) {
            if (m_form && FormWindowState(m_form) == 0) keepInView(m_form, m_allowNegativeLeft);
            return;
        }
        QWidget* f = m_form ? FormFrame(m_form) : nullptr;
        if (!f || m_done) return;
        if (f->frameGeometry().size() != f->size()) {
            if (m_settled.isActive()) return;
            if (!m_quiet) {
                // Framed already at its show: checked at once for what can't pass, and finally once
                // the reports have stopped.
                m_quiet = true;
                keepInView(m_form, m_allowNegativeLeft, true);
                m_settled.start();
                return;
            }
            finish(true);
        } else if (!m_checked) {
            m_checked = true;
            keepInView(m_form, m_allowNegativeLeft);
        }
    }
    void finish(bool framed)
    {
        if (m_done) return;
        m_done = true;
        // A maximised window is the window manager's to size: a size given to it would take it out of
        // its maximised state, at the size saved on another screen. It is checked when it leaves it.
        if (m_form && FormWindowState(m_form) == 2) {
            m_awaitingNormal = true;
            return;
        }
        if (framed && m_form) {
            if (m_width > 0) SetFormWidth(m_form, m_width);
            if (m_height > 0) SetFormHeight(m_form, m_height);
            keepInView(m_form, m_allowNegativeLeft);
        }
        release();
    }
    void release()
    {
        if (QObject* frame = parent()) frame->removeEventFilter(this);
        deleteLater();
    }

    QPointer<QWidget> m_form;
    bool m_allowNegativeLeft;
    double m_width, m_height;   // twips with the frame, 0 when not saved
    bool m_shown = false;
    bool m_done = false;
    bool m_checked = false;   // checked without its frame
    bool m_quiet = false;     // the settling wait has begun
    bool m_awaitingNormal = false;   // opened maximised: checked when it leaves that state
    QTimer m_settled;   // runs from the window's show and from the last report of its place
};
} // namespace

bool RefitSavedPlace(QWidget* form)
{
    const QVariantList saved = form ? form->property(kSavedGeometry).toList() : QVariantList();
    if (saved.size() != 5 || FormWindowState(form) != 0) return false;
    const double left = saved[0].toDouble(), top = saved[1].toDouble();
    const double width = saved[2].toDouble(), height = saved[3].toDouble();
    if (std::isnan(left) && std::isnan(top) && width <= 0 && height <= 0) return false;
    QWidget* f = FormFrame(form);
    // Place and size in one step, so the client area never sees the window half moved.
    const QRect now = f->geometry();
    f->setGeometry(std::isnan(left) ? now.x() : twipsToPx(left), std::isnan(top) ? now.y() : twipsToPx(top),
                   width > 0 ? std::max(1, twipsToPx(width)) : now.width(),
                   height > 0 ? std::max(1, twipsToPx(height)) : now.height());
    keepInView(form, saved[4].toBool());
    return true;
}

void KeepInViewWhenShown(QWidget* form)
{
    QWidget* frame = form ? FormFrame(form) : nullptr;
    if (!frame || !frame->isWindow() || frame->isVisible() || KeepInViewOnShow::of(frame)) return;
    new KeepInViewOnShow(form, frame, false, 0, 0);
}

void LoadFormIni(QWidget* form, bool positionOnly, const QString& iniKey, bool allowNegativeLeft, bool fullMode)
{
    const QString path = FormIniPath(form, iniKey);
    if (!QFile::exists(path)) return;
    const QString pos = QStringLiteral("FormPosition");
    // Each step on its own: a value the window refuses (error 380) skips only that step.
    auto step = [&](auto&& fn) -> bool {
        try {
            fn();
            return true;
        } catch (const std::exception& e) {
            if (isError380(e)) return true;
            SetErr(e);
            showModuleError(QStringLiteral("LoadFormIni"), QStringLiteral("\r\n") + kw::ui::nameInText(path));
            return false;
        }
    };
    double v = 0;
    // What the file gave, for a child window fitted again once the main window's client area is known.
    double savedLeft = qQNaN(), savedTop = qQNaN();
    if (!step([&] {
            if (readNumber(path, pos, QStringLiteral("Left"), &v) && (allowNegativeLeft ? v != 0 : v > 0)) {
                SetFormLeft(form, v);
                savedLeft = v;
                form->setProperty("kwSavedPlace", true);
            }
        }))
        return;
    if (!step([&] {
            if (readNumber(path, pos, QStringLiteral("Top"), &v) && v > 0) {
                SetFormTop(form, v);
                savedTop = v;
            }
        }))
        return;
    double savedWidth = 0, savedHeight = 0;
    if (!positionOnly) {
        if (!step([&] {
                if (readNumber(path, pos, QStringLiteral("Width"), &v)) {
                    SetFormWidth(form, v);
                    savedWidth = v;
                    // The window keeps the size it was closed at: it doesn't grow to its contents.
                    form->setProperty("kwSavedSize", true);
                }
            }))
            return;
        if (!step([&] {
                if (readNumber(path, pos, QStringLiteral("Height"), &v)) {
                    SetFormHeight(form, v);
                    savedHeight = v;
                    form->setProperty("kwSavedSize", true);
                }
            }))
            return;
        if (!step([&] {
                if (!readNumber(path, pos, QStringLiteral("WindowState"), &v)) return;
                const int state = int(std::lround(v));
                if (state != 2 || FormWindowState(form) == 2) return;
                if (IsMDIChild(form)) {
                    // A child window is maximised only while it is the only child window.
                    int children = 0;
                    bool self = false;
                    for (QWidget* w : Forms()) {
                        if (!IsMDIChild(w)) continue;
                        ++children;
                        if (w == form) self = true;
                    }
                    if (!self) ++children;
                    if (children > 1) return;
                }
                // The normal place the window returns to from its maximised state lies inside too.
                keepInView(form, allowNegativeLeft);
                SetFormWindowState(form, 2);
            }))
            return;
    }
    if (!positionOnly && IsMDIChild(form) && readNumber(path, pos, QStringLiteral("ListColumns"), &v) && v >= 0)
        form->setProperty(kSavedColumns, int(std::lround(v)));
    if (IsMDIChild(form) && FormWindowState(form) != 2)
        form->setProperty(kSavedGeometry, QVariantList{savedLeft, savedTop, savedWidth, savedHeight, allowNegativeLeft});
    keepInView(form, allowNegativeLeft);
    if (QWidget* frame = FormFrame(form); frame && frame->isWindow() && !frame->isVisible()) {
        if (KeepInViewOnShow* check = KeepInViewOnShow::of(frame)) check->setSaved(allowNegativeLeft, savedWidth, savedHeight);
        else new KeepInViewOnShow(form, frame, allowNegativeLeft, savedWidth, savedHeight);
    }
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (!layoutGridOf(w)) continue;
        const short index = HasControlIndex(w) ? short(ControlIndex(w)) : short(-1);
        try {
            if (fullMode) LoadSpreadIni(w, path, index);
            else LoadSpreadIniByCol(w, path, index);
        } catch (const std::exception& e) {
            if (isError380(e)) continue;
            SetErr(e);
            showModuleError(QStringLiteral("LoadFormIni"), QStringLiteral("\r\n") + kw::ui::nameInText(path));
            return;
        }
    }
}

void LoadSpreadIniByCol(QWidget* grid, const QString& path, short gridIndex)
{
    const auto g = layoutGridOf(grid);
    if (!g) return;
    const QString key = gridKey(grid, gridIndex);
    const QString widths = key + QStringLiteral("_ColsWidth");
    const int cols = g->maxCols();
    for (int c = 1; c <= cols; ++c) {
        double w = 0;
        if (readNumber(path, widths, QString::number(c), &w)) g->setColWidth(c, w);
    }
    applyFontAndRows(*g, path, key);
}

void LoadSpreadIni(QWidget* grid, const QString& path, short gridIndex)
{
    const auto g = layoutGridOf(grid);
    if (!g) return;
    const QString key = gridKey(grid, gridIndex);
    const QString widths = key + QStringLiteral("_ColsWidth");
    const QString hide = key + QStringLiteral("_FILEDHIDE");
    const QString hideInit = key + QStringLiteral("_FILEDHIDE_INIT");
    const QString location = key + QStringLiteral("_ColsLocation");
    const int cols = g->maxCols();
    QStringList ids;
    for (int c = 1; c <= cols; ++c) {
        const QString id = g->colId(c);
        ids << id;
        double w = 0;
        if (readNumber(path, widths, id, &w)) {
            const int target = g->colById(id);
            if (target >= 0) g->setColWidth(target, w);
        }
        g->setColHidden(c, readFlag(path, hide, id, QStringLiteral("0")) == u'1');
        if (readFlag(path, hideInit, id, QStringLiteral("0")) == u'1') g->setColHidden(c, true);
    }
    for (const QString& id : ids) {
        if (id.isEmpty()) continue;
        double p = 0;
        if (!readNumber(path, location, id, &p)) continue;
        const int target = int(std::lround(p));
        const int c = g->colById(id);
        if (c < 0) continue;
        g->moveCols(c, c, c < target ? target + 1 : target);
    }
    applyFontAndRows(*g, path, key);
}

void SaveFormIni(QWidget* form, const QString& iniKey)
{
    QWidget* frame = FormFrame(form);
    if (!form->isVisible() || !frame->isVisible() || FormWindowState(form) == 1) return;
    ensureFolder();
    const QString path = FormIniPath(form, iniKey);
    const QString pos = QStringLiteral("FormPosition");
    const int state = FormWindowState(form);
    IniWrite(path, pos, QStringLiteral("WindowState"), QString::number(state));
    if (state == 2) return;
    IniWrite(path, pos, QStringLiteral("Left"), numberText(FormLeft(form)));
    IniWrite(path, pos, QStringLiteral("Top"), numberText(FormTop(form)));
    IniWrite(path, pos, QStringLiteral("Width"), numberText(FormWidth(form)));
    IniWrite(path, pos, QStringLiteral("Height"), numberText(FormHeight(form)));
    // A child window's size belongs to the columns its lists show now: it widens later only to
    // columns gained beyond these.
    if (IsMDIChild(form)) IniWrite(path, pos, QStringLiteral("ListColumns"), QString::number(ShownListColumns(form)));
}

int ShownListColumns(const QWidget* form)
{
    int n = 0;
    for (const QTableView* v : form->findChildren<QTableView*>())
        if (v->isVisible() && v->window() == form->window())
            n += v->horizontalHeader()->count() - v->horizontalHeader()->hiddenSectionCount();
    return n;
}

bool GainedListColumns(const QWidget* form)
{
    // A layout saved before the count was kept may hold a size squeezed below the columns by an older
    // start: it widens to them once, and its next save keeps the count.
    const QVariant saved = form->property(kSavedColumns);
    return !saved.isValid() || ShownListColumns(form) > saved.toInt();
}

void SaveSpreadIni(QWidget* form, QWidget* grid, long col, const QString& iniKey, short gridIndex, bool hasSecondGrid,
                   QWidget* secondGrid)
{
    const auto g = layoutGridOf(grid);
    if (!g || !grid->isVisible()) return;
    ensureFolder();
    const QString path = FormIniPath(form, iniKey);
    const QString width = numberText(g->colWidth(int(col)));
    IniWrite(path, gridKey(grid, gridIndex) + QStringLiteral("_ColsWidth"), QString::number(col), width);
    if (hasSecondGrid && secondGrid)
        IniWrite(path, ControlArrayName(secondGrid) + QStringLiteral("_ColsWidth"), QString::number(col), width);
}

void SaveSpreadIni_Gn(QWidget* form, QWidget* grid, const QString& key, const QString& value, const QString& iniKey,
                      bool useIndex)
{
    try {
        if (!grid) throw kw::db::DbException(91, QStringLiteral("Object variable or With block variable not set"));
        ensureFolder();
        const short index = useIndex ? short(ControlIndex(grid)) : short(-1);
        if (!IniWrite(FormIniPath(form, iniKey), gridKey(grid, index) + QStringLiteral("_General"), key, value))
            throw kw::db::DbException(75, QStringLiteral("Path/File access error"));
    } catch (const std::exception& e) {
        SetErr(e);
        showModuleError(QStringLiteral("SaveSpreadIni_Gn"));
    }
}

void DelFormIni(const QString& nameWithKey)
{
    const QString path = kw::os::joinPath(iniFolder(), nameWithKey + QStringLiteral(".ini"));
    if (!QFile::exists(path)) return;
    if (!QFile::remove(path)) {
        SetErr(75, QStringLiteral("Path/File access error"));
        showModuleError(QStringLiteral("DelFormIni"));
    }
}

void SetSpreadRPTCol(QWidget* form, QWidget* grid, bool hide, const QString& iniKey)
{
    const QString path = FormIniPath(form, iniKey);
    if (!QFile::exists(path)) return;
    const auto g = layoutGridOf(grid);
    if (!g) return;
    const QString section = ControlArrayName(grid) + QStringLiteral("_RPTCOL");
    const int cols = g->maxCols();
    for (int i = 0; i <= cols; ++i)
        if (readFlag(path, section, QString::number(i), QStringLiteral("1")) == u'0') g->setColHidden(i, hide);
}

#include "core/ui/modmain.h"
#include "core/modGlobal.h"
#include "core/ui/FormWindow.h"
#include "core/ui/MainWindowAccess.h"
#include "core/ui/SSPanel.h"
#include "core/ui/Units.h"
#include "platform/db/DbError.h"
#include <QGuiApplication>
#include <QHash>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QWidget>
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
} // namespace

void InitFormStyle(QWidget* form, bool setIcon)
{
    if (!form) return;
    MainWindowBase* main = EnsureMainWindow();

    if (StartUpPosition(form) == 0) {
        if (IsMDIChild(form) && main && main != form) {
            AttachMdiChild(form);
            MoveForm(form, (main->ScaleWidth() - FormWidth(form)) / 2, 0);
        } else {
            // A window whose controls need more room than its set size opens at the size they
            // need; it is centred by that size and kept on the screen (its top left corner never
            // above or left of the screen's free area), so no part of it opens out of reach.
            if (form->layout()) form->resize(form->size().expandedTo(form->minimumSizeHint()));
            QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
            const QRect s = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
            const QRect free = screen ? screen->availableGeometry() : s;
            double left = (pxToTwips(s.width()) - FormWidth(form)) / 2 + pxToTwips(s.x());
            double top = (pxToTwips(s.height()) - FormHeight(form)) / 2 + pxToTwips(s.y());
            left = std::max(std::min(left, pxToTwips(free.x() + free.width()) - FormWidth(form)), pxToTwips(free.x()));
            top = std::max(std::min(top, pxToTwips(free.y() + free.height()) - FormHeight(form)), pxToTwips(free.y()));
            MoveForm(form, left, top);
        }
    }

    if (setIcon && main && main != form) {
        form->setWindowIcon(main->windowIcon());
        if (QWidget* frame = FormFrame(form); frame != form) frame->setWindowIcon(main->windowIcon());
    }

    if (!g_bColorTheme) return;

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
        }
    }
}

void SetupForm(QWidget* form, bool setIcon) { InitFormStyle(form, setIcon); }

#pragma once
// The windows of the main menu, each with the item that opens it, and a fixture that starts the main
// window of a company and chooses an item in its menu as a clerk does: the window-fit tests, on
// screens of several sizes with and without a window manager, go through the same list.
#include "E2EFixture.h"
#include "WindowFit.h"
#include "platform/ui/Desktop.h"
#include <QMenu>
#include <QMenuBar>
#include <ostream>

namespace kwe2e {

struct FitCase {
    const char* item;
    bool modal;                 // the item runs a modal dialog (checked while it shows)
    const char* windows[2];     // the windows the item opens (classes)
    bool oneCompany = false;    // opened for the one company with its own controls
};

inline void PrintTo(const FitCase& c, std::ostream* os) { *os << c.item; }

inline const FitCase kFitCases[] = {
    {"mnuFile_Delte", true, {"FrmTool_ClearAll"}},
    {"mnuFile_Exit", true, {"frmMsgBackUp"}},
    {"mnuBasic_Station", true, {"frmStation"}},
    {"mnuBasic_Promotion", true, {"frmPromotion"}},
    {"mnuBasic_Gubun", true, {"frmGubun"}},
    {"mnuBasic_Staff", false, {"frmStaff"}},
    {"mnuBasic_Gejung", true, {"frmGejung"}},
    {"mnuBasic_Option", true, {"frmOption"}},
    {"mnuPays_InComeTax", false, {"frmTaxInCome"}},
    {"mnuPays_Count", false, {"frmPay"}},
    {"mnuPays_List", false, {"frmPaylist"}},
    {"mnuPays_List", false, {"frmPaylist"}, true},
    {"mnuPays_List3", false, {"frmPaylist3"}},
    {"mnuPays_Total", false, {"frmTotalList"}},
    {"mnuPays_List2", false, {"frmPaylist2"}},
    {"mnuGraph", false, {"FrmGraph1", "FrmZIVizer"}},
    {"mnuSchedule", false, {"FrmTool_SCED"}},
    {"mnuCashbook", false, {"frmCashbook"}},
    {"mnuSMS", false, {"frmSMS"}},
    {"mnuRegister_NetWorkOption", true, {"FrmTool_NTSetup"}},
    {"mnuRegister_Usb", true, {"FrmTool_UsbSetup"}},
    {"mnuHelpDesk_AS", false, {"frmKiwen119"}},
};

class WindowFitBase : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        kw::ui::installUiFont();   // the program's own font, as its start-up sets it
        kwe2e::installAll();
    }
    // The main window of a company, maximised as the program opens it.
    void start(const QString& bizNo)
    {
        g_sCompanyName = U("한빛상사");
        g_sBizNo = bizNo;
        ShowMainWindow();
        main = MainForm();
        ASSERT_NE(main, nullptr);
        kwtest::pump();
    }
    void click(QAction* item)
    {
        QMenu* menu = nullptr;
        for (QMenu* m : main->menuBar()->findChildren<QMenu*>())
            if (m->actions().contains(item)) menu = m;
        ASSERT_NE(menu, nullptr);
        menu->popup(QPoint(0, 0));
        kwtest::pump();
        menu->setActiveAction(item);
        QTest::keyClick(menu, Qt::Key_Return);
    }
    QPointer<frmMain> main;
};


// The window that a case's item opened, for its fit: the child window's own widget for an MDI child.
inline QWidget* openedWindow(const char* cls)
{
    QWidget* w = visibleWindow(QString::fromUtf8(cls));
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) w = sub->widget();
    return w;
}

} // namespace kwe2e

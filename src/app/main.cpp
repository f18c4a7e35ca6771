// KW급여관리: opens the databases of the program folder and shows that they are open.
#include "core/db/modMDB_Func.h"
#include "core/db/modTaxDB.h"
#include "core/modGlobal.h"
#include "platform/os/ProgramFolder.h"
#include "platform/ui/MsgBox.h"
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(g_sAppTitle);
    kw::ui::setDefaultTitle(g_sAppTitle);
    g_sDBPath = kw::os::programFolder() + "/DBS";
    if (!DBConnect(g_sDBPath + "/dbMain.mdb", DBPassword(), false, 0, QString())) return 1;
    if (!DBTax_Open()) {
        DBTerminate();
        return 1;
    }
    QWidget w;
    w.setWindowTitle(g_sAppTitle);
    auto* layout = new QVBoxLayout(&w);
    layout->addWidget(new QLabel(QStringLiteral("데이터베이스가 열렸습니다.\n%1\n간이세액표: %2")
                                     .arg(g_sDBPath + "/dbMain.mdb", GetTaxTableDate())));
    w.resize(420, 160);
    w.show();
    const int rc = app.exec();
    DBTax_Close();
    DBTerminate();
    return rc;
}

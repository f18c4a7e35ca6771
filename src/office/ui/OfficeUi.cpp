#include "office/ui/OfficeUi.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "core/ui/modMsgBox.h"
#include "office/modCashBook.h"
#include "platform/ui/MsgBox.h"
#include <QComboBox>
#include <QPushButton>

bool g_bAcntPickerOK = true;

namespace kw::office {

kw::db::Connection& MainDb()
{
    if (!g_cnMain || !g_cnMain->isOpen())
        throw kw::db::DbException(kw::db::errObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
    return *g_cnMain;
}

void ReportDbFailure(const std::exception& e)
{
    SetErr(e);
    const bool readOnlyWrite = Err().number == kw::db::errFail && g_bReadOnlyDB;
    const QString text = readOnlyWrite ? QStringLiteral("읽기전용으로 DB가 열렸기 때문에 쓰기를 할 수 없습니다.")
                                       : QStringLiteral("Error %1: %2").arg(Err().number).arg(Err().description);
    kw::ui::msgBox(text, kw::ui::Buttons::OK, kw::ui::Icon::None, QString());
}

void FillSTLDtl(QComboBox* combo, long section)
{
    combo->clear();
    combo->addItem(QStringLiteral("전체"), 0);
    combo->setCurrentIndex(0);
    if (section <= 0) return;
    try {
        for (const StlType& t : StlTypesOfSection(MainDb(), section)) combo->addItem(t.name, qlonglong(t.code));
    } catch (const std::exception& e) {
        ReportDbFailure(e);
    }
    combo->setCurrentIndex(0);
}

QPushButton* MakeButton(QWidget* parent, const QString& caption, const QString& name)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

} // namespace kw::office

/*
 * Lets a stand-alone PC choose between the default data folder and a folder of its own. The
 * constructor reads the saved flag and path, checks the matching radio button and enables the path
 * field and browse button only for the second choice. btnSave_Click writes both settings and hands
 * the chosen folder to SetDBPath, to be used after a restart.
 */
#include "shell/FrmTool_UsbSetup.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "core/ui/modMsgBox.h"
#include "core/ui/modmain.h"
#include "grid/modFloatMsg.h"
#include "platform/os/ProgramFolder.h"
#include "platform/settings/Registry.h"
#include "platform/ui/DialogService.h"
#include "shell/modMain.h"
#include "controls/PendingInput.h"
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>


FrmTool_UsbSetup::FrmTool_UsbSetup(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmTool_UsbSetup"));
    setWindowTitle(QStringLiteral("DB경로 설정"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    optCSType[0] = new QRadioButton(QStringLiteral("&1. 기 본 경 로"), this);
    optCSType[1] = new QRadioButton(QStringLiteral("&2. 경 로 지 정"), this);
    for (int i = 0; i < 2; ++i) optCSType[i]->setObjectName(QStringLiteral("optCSType_%1").arg(i));
    txtInput = new QLineEdit(this);
    txtInput->setObjectName(QStringLiteral("txtInput_0"));
    txtInput->setMinimumWidth(300);
    btnPath = new QPushButton(QStringLiteral("경로설정"), this);
    btnPath->setObjectName(QStringLiteral("btnPath"));
    btnSave = new QPushButton(QStringLiteral("저장(&S)"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnClose = new QPushButton(QStringLiteral("닫기(&C)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    for (QPushButton* b : {btnPath, btnSave, btnClose}) b->setAutoDefault(false);

    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("DB 파일 경로 선택:"), this), 0, 0);
    g->addWidget(optCSType[0], 0, 1);
    g->addWidget(optCSType[1], 0, 2);
    g->addWidget(btnSave, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("지정 경로:"), this), 1, 0);
    g->addWidget(txtInput, 1, 1, 1, 2);
    g->addWidget(btnPath, 1, 3);
    g->addWidget(btnClose, 2, 3);
    g->setSizeConstraint(QLayout::SetFixedSize);

    InitFormStyle(this, true);
    // The saved flag goes through Val with "0" as its default, so a missing or non-numeric value
    // selects the default folder and any nonzero number selects the named one.
    const int index = int(kw::text::Val(kw::settings::GetSetting(g_sAppTitle, QStringLiteral("환경설정"), QStringLiteral("DB경로지정여부"), QStringLiteral("0"))));
    txtInput->setText(kw::settings::GetSetting(g_sAppTitle, QStringLiteral("환경설정"), QStringLiteral("DB지정경로")));
    optCSType[index != 0 ? 1 : 0]->setChecked(true);
    // The toggled connections are made just below, so the initial enabled state has to be applied
    // here by hand.
    applyChoice(index != 0 ? 1 : 0);
    // toggled fires for the button turned off as well as the one turned on; acting only on true
    // applies each change once.
    for (int i = 0; i < 2; ++i) connect(optCSType[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) applyChoice(i);
        });
    connect(btnPath, &QPushButton::clicked, this, [this] {
        // The picker opens at the folder already in the field.
        txtInput->setText(kw::ui::getExistingFolder(this, QStringLiteral("DB가 있는 폴더를 선택하세요"), txtInput->text()));
    });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSave_Click(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { close(); });
}

void FrmTool_UsbSetup::applyChoice(int index)
{
    txtInput->setEnabled(index != 0);
    btnPath->setEnabled(index != 0);
}

void FrmTool_UsbSetup::btnSave_Click()
{
    if (!kw::controls::EndPendingInput(this)) return;   // what is being typed, with its rules
    const int index = optCSType[1]->isChecked() ? 1 : 0;
    // Both settings are written even for the default choice, so a path entered earlier is still
    // there the next time the second choice is picked.
    kw::settings::SaveSetting(g_sAppTitle, QStringLiteral("환경설정"), QStringLiteral("DB경로지정여부"), QString::number(index));
    kw::settings::SaveSetting(g_sAppTitle, QStringLiteral("환경설정"), QStringLiteral("DB지정경로"), txtInput->text());
    // The default choice ignores the field's text entirely, whatever it holds.
    SetDBPath(index != 0 ? txtInput->text() : kw::os::defaultDataFolder());
    ShowFloatMsg(QStringLiteral("설정이 저장되었습니다."), 500);
    ShowInfo(QStringLiteral("설정이 저장되었습니다.\r\n\r\n프로그램을 다시 시작해야 정상적으로 적용됩니다.\r\n\r\n프로그램을 종료후 다시 시작하세요."));
    close();
}

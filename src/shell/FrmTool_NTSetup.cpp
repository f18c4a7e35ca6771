/*
 * Edits and saves this PC's role in a shared setup. The constructor builds the form, loads the
 * saved server path, drive and role, and wires the controls. The role buttons drive applyChoice,
 * and the frame holding the path fields shows only while the advanced check box is on.
 * btnSave_Click is the only method here that writes settings. For a client it may first call
 * FindServerShare and then btnAutoNTDrv_Click to fill in the path and drive. It then hands a data
 * folder to SetDBPath and stores the role in g_iCSType, and the choice takes effect only after a
 * restart.
 */
#include "shell/FrmTool_NTSetup.h"
#include "core/modGlobal.h"
#include "core/ui/WaitCursor.h"
#include "core/ui/modDialogs.h"
#include "core/ui/modMsgBox.h"
#include "core/ui/modmain.h"
#include "grid/modFloatMsg.h"
#include "platform/os/ProgramFolder.h"
#include "platform/settings/Registry.h"
#include "platform/ui/DialogService.h"
#include "shell/NetResource.h"
#include "shell/modMain.h"
#include "shell/modNTDrv.h"
#include "controls/PendingInput.h"
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <deque>


FrmTool_NTSetup::FrmTool_NTSetup(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmTool_NTSetup"));
    setWindowTitle(QStringLiteral("네트워크 설정"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    optCSType[0] = new QRadioButton(QStringLiteral("&1. 서 버 - 자료가 저장되는 메인 컴퓨터"), this);
    optCSType[1] = new QRadioButton(QStringLiteral("&2.클라이언트 - 서버에 접속하는 컴퓨터"), this);
    for (int i = 0; i < 2; ++i) optCSType[i]->setObjectName(QStringLiteral("optCSType_%1").arg(i));
    btnSave = new QPushButton(QStringLiteral("저장(&S)"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnClose = new QPushButton(QStringLiteral("닫기(&C)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    chkAdven = new QCheckBox(QStringLiteral("고급설정(▼)"), this);
    chkAdven->setObjectName(QStringLiteral("chkAdven"));
    lblStatus = new QLabel(QStringLiteral("네트워크에서 서버 자동 검색중..."), this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setVisible(false);
    FraSvrSetup = new QFrame(this);
    FraSvrSetup->setObjectName(QStringLiteral("FraSvrSetup"));
    FraSvrSetup->setFrameShape(QFrame::StyledPanel);
    chkAutoFindSvr = new QCheckBox(QStringLiteral("네트워크에서 서버 자동검색"), FraSvrSetup);
    chkAutoFindSvr->setObjectName(QStringLiteral("chkAutoFindSvr"));
    chkAutoFindSvr->setChecked(true);
    chkAutoFindSvr->setEnabled(false);
    for (int i = 0; i < 2; ++i) {
        txtInput[i] = new QLineEdit(FraSvrSetup);
        txtInput[i]->setObjectName(QStringLiteral("txtInput_%1").arg(i));
    }
    btnPath = new QPushButton(QStringLiteral("경로설정"), FraSvrSetup);
    btnPath->setObjectName(QStringLiteral("btnPath"));
    btnAutoNTDrv = new QPushButton(QStringLiteral("자동연결"), FraSvrSetup);
    btnAutoNTDrv->setObjectName(QStringLiteral("btnAutoNTDrv"));
    // With auto-default off, none of these buttons becomes the dialog's default, so Enter in a
    // line edit does not press one of them.
    for (QPushButton* b : {btnSave, btnClose, btnPath, btnAutoNTDrv}) b->setAutoDefault(false);

    auto* fg = new QGridLayout(FraSvrSetup);
    fg->addWidget(chkAutoFindSvr, 0, 0, 1, 3);
    fg->addWidget(new QLabel(QStringLiteral("서버 경로:"), FraSvrSetup), 1, 0);
    fg->addWidget(txtInput[0], 1, 1);
    fg->addWidget(btnPath, 1, 2);
    fg->addWidget(new QLabel(QStringLiteral("입력예)  \\\\서버컴퓨터\\베라노II"), FraSvrSetup), 2, 1);
    fg->addWidget(new QLabel(QStringLiteral("네트웍 Drive:"), FraSvrSetup), 3, 0);
    fg->addWidget(txtInput[1], 3, 1);
    fg->addWidget(btnAutoNTDrv, 3, 2);
    fg->addWidget(new QLabel(QStringLiteral("입력예)  H:"), FraSvrSetup), 4, 1);
    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("내 컴퓨터 종류:"), this), 0, 0);
    top->addWidget(optCSType[0], 0, 1);
    top->addWidget(btnSave, 0, 2);
    top->addWidget(optCSType[1], 1, 1);
    top->addWidget(btnClose, 1, 2);
    top->addWidget(new QLabel(QStringLiteral("여러대의 PC를 연결하여 자료를 공유합니다."), this), 2, 1);
    top->addWidget(chkAdven, 2, 2);
    top->addWidget(lblStatus, 3, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(FraSvrSetup);
    // The fixed-size constraint makes the dialog grow and shrink with its layout as the advanced
    // frame is shown or hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    InitFormStyle(this, true);
    FraSvrSetup->setVisible(false);
    txtInput[0]->setText(kw::settings::GetSetting(g_sAppTitle, QStringLiteral("환경설정"), QStringLiteral("네트웍경로")));
    txtInput[1]->setText(kw::settings::GetSetting(g_sAppTitle, QStringLiteral("환경설정"), QStringLiteral("네트웍드라이브")));
    // Any nonzero g_iCSType counts as client, so 1 and 2 alike check the second button.
    optCSType[g_iCSType != 0 ? 1 : 0]->setChecked(true);
    // The toggled connections are made only below, so the setChecked above triggers nothing and
    // applyChoice has to be called once here by hand.
    applyChoice();
    // A saved drive means a mapping already exists; picking a new path with btnPath clears the
    // drive and enables this button again.
    if (!txtInput[1]->text().isEmpty()) btnAutoNTDrv->setEnabled(false);
    m_loading = false;

    for (QRadioButton* o : optCSType) connect(o, &QRadioButton::toggled, this, [this] { applyChoice(); });
    connect(chkAdven, &QCheckBox::toggled, this, [this](bool on) { FraSvrSetup->setVisible(on); });
    connect(chkAutoFindSvr, &QCheckBox::clicked, this, [this](bool on) {
        if (on) txtInput[0]->clear();
    });
    // textEdited fires only for typing, not for setText, so a path filled in by the folder picker
    // or the search leaves the check box alone, while emptying the field by hand checks it.
    connect(txtInput[0], &QLineEdit::textEdited, this, [this](const QString& t) {
        chkAutoFindSvr->setChecked(t.isEmpty());
    });
    connect(btnPath, &QPushButton::clicked, this, [this] {
        txtInput[0]->setText(kw::ui::getExistingFolder(
            this, QStringLiteral("서버 경로 설정(서버내『") + g_sAppTitle + QStringLiteral("』폴더를 선택하세요.)"), QString()));
        txtInput[1]->clear();
        btnAutoNTDrv->setEnabled(true);
    });
    connect(btnAutoNTDrv, &QPushButton::clicked, this, [this] { btnAutoNTDrv_Click(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSave_Click(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { close(); });
}

void FrmTool_NTSetup::applyChoice()
{
    const bool client = optCSType[1]->isChecked();
    const bool inputs = client && chkAutoFindSvr->isChecked();
    txtInput[0]->setEnabled(inputs);
    txtInput[1]->setEnabled(inputs);
    btnPath->setEnabled(inputs);
    // The second radio button is the client role, and only a client can use the auto-search check
    // box.
    chkAutoFindSvr->setEnabled(client);
}

void FrmTool_NTSetup::btnAutoNTDrv_Click()
{
    const QString path = txtInput[0]->text().trimmed();
    if (path.isEmpty()) {
        ShowInfo(QStringLiteral("서버경로를 먼저 입력하세요."));
        return;
    }
    // ConnectNetDrive returns the drive it mapped, for example "H:", or an empty string; on an
    // empty result both fields are left as they were.
    const QString drive = ConnectNetDrive(path, QString(), true);
    if (drive.isEmpty()) return;
    ShowFloatMsg(drive + QStringLiteral("\\ 드라이브로 네트워크 드라이브 연결이 되었습니다."), 500);
    txtInput[1]->setText(drive);
    // Disabling the button keeps the same path from being mapped twice until btnPath picks a new
    // one.
    btnAutoNTDrv->setEnabled(false);
}

QString FrmTool_NTSetup::FindServerShare(const QString& shareName)
{
    // Breadth first over the tree: the workgroups of the Windows network with their servers and
    // shares, and the network file systems mounted here. A level that can't be listed (a server
    // that does not answer within its time limit, a network without a browse service) simply has
    // no entries.
    struct Entry {
        std::shared_ptr<NetResource> res;
        int parent;
    };
    auto root = std::make_shared<NetResource>();
    std::vector<Entry> list{{root, -1}};
    // The loop rereads list.size() on each pass, so children appended during a pass are visited
    // later, level by level: root, providers, workgroups, servers, shares. Nodes typed as shares
    // or printers are leaves and are not expanded.
    for (size_t i = 0; i < list.size(); ++i) {
        const QString kind = list[i].res->ResourceTypeName().toLower();
        if (kind == QLatin1String("share") || kind == QLatin1String("folder") || kind == QLatin1String("printer")) continue;
        for (const auto& child : list[i].res->Children().items()) list.push_back({child, int(i)});
    }
    QStringList found;
    for (const Entry& e : list) {
        // Only disk shares qualify, because a print share reports PrinterType rather than Share.
        // The root has parent -1 and is skipped. The path joins the parent server's short name and
        // the share's: share "\\PC1\Data" under "\\PC1" gives "\\PC1\Data".
        if (e.res->ResourceType() != NetResource::Share || e.res->ShortName() != shareName || e.parent < 0) continue;
        const QString path = QStringLiteral("\\\\") + list[size_t(e.parent)].res->ShortName() + QLatin1Char('\\') + e.res->ShortName();
        // One server can be reached along two ways (a workgroup of the browse list and the shares
        // mounted here): the same share counts once.
        if (!found.contains(path, Qt::CaseInsensitive)) found << path;
    }
    // Exactly one match is the answer. None or several show a message and return an empty string,
    // which btnSave_Click treats as failure.
    if (found.size() == 1) return found[0];
    if (found.isEmpty()) {
        ShowInfo(QStringLiteral("네트워크상에서 서버를 찾을 수 없습니다.\r\n먼저, 서버 컴퓨터의 해당 프로그램 폴더를 읽기/쓰기권한으로 공유하세요.\r\n\r\n찾을 공유명:") +
                 shareName);
    } else {
        ShowInfo(QStringLiteral("네트워크상에 서버가 2개이상 존재합니다.\r\n사용하지 않는 서버는 공유를 제거해 주세요.\r\n\r\n서버목록\r\n") +
                 QString(37, QLatin1Char('=')) + QStringLiteral("\r\n") + found.join(QStringLiteral("\r\n")));
    }
    return QString();
}

void FrmTool_NTSetup::btnSave_Click()
{
    if (!kw::controls::EndPendingInput(this)) return;   // what is being typed, with its rules
    // The share to look for is named after the last component of the program folder's path.
    const QString shareName = QFileInfo(kw::os::programFolder()).fileName();
    QString dataFolder;
    const bool client = optCSType[1]->isChecked();
    if (client) {
        // A client searches when no path was typed or auto search is checked. Both fields are
        // cleared first, so a failed search leaves no stale path or drive behind.
        if (txtInput[0]->text().isEmpty() || chkAutoFindSvr->isChecked()) {
            txtInput[0]->clear();
            txtInput[1]->clear();
            lblStatus->setVisible(true);
            // processEvents lets the status label paint before the search, which runs in this
            // thread while the network is browsed.
            QApplication::processEvents();
            {
                // The braces limit the wait cursor to the search alone.
                kw::ui::WaitCursor wait;
                txtInput[0]->setText(FindServerShare(shareName));
            }
            lblStatus->setVisible(false);
            // A found share is mapped at once. If either the search or the mapping failed, the
            // drive field is still empty and nothing is saved.
            if (!txtInput[0]->text().isEmpty()) btnAutoNTDrv_Click();
            if (txtInput[1]->text().isEmpty()) return;
        }
        // A true result from CheckRequired stops the save, so settings are written only when both
        // path and drive are present.
        if (CheckRequired(txtInput[0], QStringLiteral("서버경로"), false)) return;
        if (CheckRequired(txtInput[1], QStringLiteral("네트웍 Drive"), false)) return;
        kw::settings::SaveSetting(g_sAppTitle, QStringLiteral("환경설정"), QStringLiteral("네트웍경로"), txtInput[0]->text());
        kw::settings::SaveSetting(g_sAppTitle, QStringLiteral("환경설정"), QStringLiteral("네트웍드라이브"), txtInput[1]->text());
        // The data lives in DBS under the mapped drive: drive "H:" gives "H:\DBS".
        dataFolder = txtInput[1]->text() + QStringLiteral("\\DBS");
    } else {
        dataFolder = kw::os::defaultDataFolder();
    }
    SetDBPath(dataFolder);
    g_iCSType = client ? 1 : 0;
    // The role is stored as "0" or "1", the form in which the constructor's caller reads it back
    // into g_iCSType.
    kw::settings::SaveSetting(g_sAppTitle, QStringLiteral("환경설정"), QStringLiteral("CSType"), QString::number(g_iCSType));
    ShowFloatMsg(QStringLiteral("설정이 저장되었습니다."), 500);
    ShowInfo(QStringLiteral("설정이 저장되었습니다.\r\n프로그램을 다시 시작해야 정상적으로 적용됩니다.\r\n\r\n프로그램을 종료후 다시 시작하세요."));
    close();
}

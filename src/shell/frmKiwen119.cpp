/*
 * Builds a fixed 520 x 320 top-level window that deletes itself on close and describes a
 * remote-help tool. The large Picture1 button opens a page through OpenMakerPage. btnInstall asks
 * yes or no first, and on yes opens a download through the same call. Clicking Check1 saves
 * NoMsg키웬119 = 1 under Config and closes the window. The close button and Esc also close it.
 */
#include "shell/frmKiwen119.h"
#include "core/modGlobal.h"
#include "core/ui/modMsgBox.h"
#include "core/ui/modmain.h"
#include "platform/os/Launcher.h"
#include "platform/settings/Registry.h"
#include "platform/ui/MsgBox.h"
#include "shell/modSupport.h"
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>


frmKiwen119::frmKiwen119(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmKiwen119"));
    setWindowTitle(QStringLiteral("키웬119"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // Every way of closing frees the window, so pointers to it or its members must not be used
    // after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* text = new QLabel(QStringLiteral("<b>키웬119 원격도움 프로그램</b><br><br>프로그램 사용 중 궁금한 점을 요청하면 담당자가 "
                              "원격으로 도와 드립니다.<br>아래 그림을 누르면 자세한 안내를 볼 수 있습니다."),
                            this);
    text->setWordWrap(true);
    Picture1 = new QPushButton(QStringLiteral("요청 화면과 답변 알림 안내 보기"), this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setCursor(Qt::WhatsThisCursor);
    Picture1->setMinimumHeight(120);
    btnInstall = new QPushButton(QStringLiteral("키웬119 지금 설치하기"), this);
    btnInstall->setObjectName(QStringLiteral("btnInstall"));
    Check1 = new QCheckBox(QStringLiteral("더이상 보지않기"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    btnClose = new QPushButton(QStringLiteral("닫 기(&C)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    auto* strip = new QHBoxLayout;
    strip->addWidget(btnInstall);
    strip->addWidget(Check1);
    strip->addStretch(1);
    strip->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(Picture1, 1);
    layout->addLayout(strip);
    // The size is fixed after the layout is set, so the layout fits its rows within 520 x 320.
    setFixedSize(520, 320);

    connect(Picture1, &QPushButton::clicked, this, [] { OpenMakerPage(QStringLiteral("/html/kiwen119_01.php")); });
    connect(btnInstall, &QPushButton::clicked, this, [] {
        if (AskYesNo(QStringLiteral("'키웬119'를 설치 하시겠습니까?"), g_sAppTitle) == kw::ui::vbYes)
            OpenMakerPage(QStringLiteral("/download/kiwen119.exe"));
    });
    // This runs on every click of the box, ticking or unticking, and each time it saves 1 and
    // closes the window.
    connect(Check1, &QCheckBox::clicked, this, [this] {
        kw::settings::SaveSetting(g_sAppTitle, QStringLiteral("Config"), QStringLiteral("NoMsg키웬119"), QStringLiteral("1"));
        close();
    });
    connect(btnClose, &QPushButton::clicked, this, [this] { close(); });
    // This is a QWidget rather than a QDialog, so it gets no built-in Esc handling, and this
    // shortcut adds it.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] { close(); });
    InitFormStyle(this, true);
}

// Hands the url to the OS launcher. The buttons above go through OpenMakerPage instead.
void frmKiwen119::OpenWebPage(const QString& url) { kw::os::openDocument(url); }

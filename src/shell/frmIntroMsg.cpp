/*
 * Shows the start-up notice picture from Image/SoftwareInfoMsg.jpg under the program folder, drawn
 * unscaled in a fixed 600 x 480 white dialog. Below it sit a "더이상 보지않기" check box and a close
 * button. Ticking the box saves NoMsg = 1 under Config and closes the dialog, and both ways out
 * close it through reject().
 */
#include "shell/frmIntroMsg.h"
#include "core/modGlobal.h"
#include "platform/os/ProgramFolder.h"
#include "platform/settings/Registry.h"
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>


// Without a given parent, the window active at construction becomes the parent, so the dialog
// opens over it.
frmIntroMsg::frmIntroMsg(QWidget* parent) : QDialog(parent ? parent : QApplication::activeWindow())
{
    setObjectName(QStringLiteral("frmIntroMsg"));
    setWindowTitle(QStringLiteral("안내 메시지"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(600, 480);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    const QString file = kw::os::nativePath(kw::os::joinPath(kw::os::programFolder(), QStringLiteral("Image/SoftwareInfoMsg.jpg")));
    // If the file is missing, m_picture stays null and paintEvent draws nothing over the white
    // background.
    if (QFileInfo(file).isFile()) m_picture.load(file);

    Check1 = new QCheckBox(QStringLiteral("더이상 보지않기"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    btnClose = new QPushButton(QStringLiteral("닫기(&C)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAutoDefault(false);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(Check1);
    bottom->addSpacing(12);
    bottom->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addLayout(bottom);

    connect(Check1, &QCheckBox::clicked, this, [this](bool checked) {
        // Unticking does nothing. The setting is written only when the box becomes checked, and
        // nothing in this dialog clears it.
        if (!checked) return;
        kw::settings::SaveSetting(g_sAppTitle, QStringLiteral("Config"), QStringLiteral("NoMsg"), QStringLiteral("1"));
        reject();
    });
    // The cancel button: Esc closes the dialog through reject().
    connect(btnClose, &QPushButton::clicked, this, [this] { reject(); });
}

// The picture is painted first and then the base painting runs. Child widgets paint after their
// parent, so the check box and button show over the picture's lower part.
void frmIntroMsg::paintEvent(QPaintEvent* event)
{
    if (!m_picture.isNull()) {
        QPainter p(this);
        p.drawPixmap(0, 0, m_picture);   // unscaled, at the top left
    }
    QDialog::paintEvent(event);
}

/*
 * Builds the pay-statement mail dialog and runs one send through its PayStatementMailer member.
 * setPay_Code hands the ticked records to the mailer and refreshes the info label. The send button
 * then asks for confirmation, loads the mail settings, checks addresses and statement data, and
 * sends while the hidden panel shows progress captions. Once the settings check passes, every path
 * through a send that throws nothing ends by accepting the dialog; exceptions are reported through
 * ShowProcError and do not leave the click handler. The settings button opens the options window
 * and refreshes the label afterwards.
 */
#include "online/ui/frmEmailLogin.h"
#include "core/ui/WaitCursor.h"
#include "core/ui/Units.h"
#include "core/ui/modFormIni.h"
#include "core/ui/modMsgBox.h"
#include "core/ui/modmain.h"
#include "grid/modFloatMsg.h"
#include "core/ui/modFrmCtrl.h"
#include "shell/frmOption.h"
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

using kw::ui::twipsToPx;

frmEmailLogin::frmEmailLogin(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEmailLogin"));
    setWindowTitle(QStringLiteral("급여명세서 E-Mail 전송"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(twipsToPx(4395) - 6, twipsToPx(3510) - 28);

    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    // The label fills the area above the button row: the dialog height minus the 465-twip button
    // height and a margin.
    lblInfo->setGeometry(16, 12, width() - 32, height() - twipsToPx(465) - 40);
    lblInfo->setWordWrap(true);
    lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    SSPanel = new QLabel(this);
    SSPanel->setObjectName(QStringLiteral("SSPanel"));
    // The panel covers the middle of the dialog. It stays hidden until a send runs, then shows the
    // mailer's progress captions.
    SSPanel->setGeometry(twipsToPx(405), twipsToPx(810) - 28, twipsToPx(3480), twipsToPx(1680) - 40);
    SSPanel->setFrameShape(QFrame::Panel);
    SSPanel->setFrameShadow(QFrame::Raised);
    SSPanel->setAlignment(Qt::AlignCenter);
    SSPanel->setAutoFillBackground(true);
    SSPanel->setWordWrap(true);
    SSPanel->hide();

    QFont f(QStringLiteral("굴림"), 12);
    f.setBold(true);
    // All three buttons share the bold font and one row 16 px above the bottom edge; x and width
    // are in twips. With auto-default off, a focused button does not become the dialog's default
    // button for Enter.
    const auto button = [&](const char* name, const QString& text, int x, int w) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setFont(f);
        b->setAutoDefault(false);
        b->setGeometry(twipsToPx(x), height() - twipsToPx(465) - 16, twipsToPx(w), twipsToPx(465));
        return b;
    };
    btnSend = button("btnSend", QStringLiteral("Mail 전송  "), 495, 1230);
    btnSetting = button("btnSetting", QStringLiteral("설정  "), 1800, 735);
    btnCancle = button("btnCancle", QStringLiteral("닫 기  "), 2610, 1230);
    connect(btnSend, &QPushButton::clicked, this, [this] { btnSend_Click(); });
    connect(btnSetting, &QPushButton::clicked, this, [this] { btnSetting_Click(); });
    // Closing only rejects, so mailOK() still reports whatever an earlier send did.
    connect(btnCancle, &QPushButton::clicked, this, [this] { reject(); });

    InitFormStyle(this, true);
    LoadFormIni(this);
    // The window is centred on the primary screen's available area; with no primary screen it
    // keeps its position.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    kw::online::PresetRelayServer();
}

void frmEmailLogin::setPay_Code(const QString& text)
{
    m_mailer.setPayCode(text);
    showInfo();
}

void frmEmailLogin::showInfo()
{
    lblInfo->setText(QStringLiteral("선택한 사원 %1명에게 급여명세서를\nE-Mail로 보냅니다.").arg(m_mailer.payList().size()) +
                     QStringLiteral("\n\n") + kw::online::MailServerSummary());
}

void frmEmailLogin::btnSend_Click()
{
    try {
        // The confirmation comes before anything is read or checked; declining leaves the window
        // open.
        if (AskYesNo(QStringLiteral("E-Mail 전송합니다.") + QStringLiteral("\n") + QStringLiteral("정말 전송하시겠습니까?"), QStringLiteral("Email 전송"), true) != 6)
            return;
        // When the mail settings are not usable, the window stays open and no records are checked.
        if (!m_mailer.Email_Setting())
            return;
        QString bad;
        QStringList notMade;
        int valid = 0;
        {
            kw::ui::WaitCursor wait;
            // Returns how many records can be sent; bad collects the names with unusable addresses
            // and notMade the employees whose statement could not be built.
            valid = m_mailer.EMail_Info_Chk(&bad, &notMade);
        }
        // Employees whose statement could not be made are named; the others go on.
        if (!notMade.isEmpty())
            ShowInfo(QStringLiteral("다음 사원의 급여명세서를 만들 수 없어 보내지 않습니다.") + QStringLiteral("\n\n") + notMade.join(u'\n'));
        // With nothing to send, at most one message explains why and the window closes. When every
        // record failed in notMade, that list was already shown above, so no second message
        // follows.
        if (valid == 0) {
            if (!bad.isEmpty())
                ShowInfo(bad + QStringLiteral("님의 메일 주소를 확인하세요"));
            else if (notMade.isEmpty())
                ShowInfo(QStringLiteral("메일전송 대상의 메일 주소가 올바른지 확인하시기 바랍니다."));
            accept();
            return;
        }
        // With some valid and some bad addresses, the user may stop here; stopping closes the
        // window without sending anything.
        if (!bad.isEmpty() &&
            AskYesNo(bad + QStringLiteral("님의 메일 주소가 잘못되었습니다.") + QStringLiteral("\n") + QStringLiteral(" 계속 진행 하시겠습니까? "), QString(),
                     false) != 6) {
            accept();
            return;
        }
        SSPanel->show();
        SSPanel->raise();
        // repaint() paints the caption at once, without waiting for the event loop, so each step
        // shows during the send. The call returns the number of mails that went out.
        const int sent = m_mailer.Email_Sending([this](const QString& caption) {
            SSPanel->setText(caption);
            SSPanel->repaint();
        });
        SSPanel->hide();
        ShowFloatMsg(sent > 0 ? QStringLiteral("E-Mail전송이 완료 되었습니다.") : QStringLiteral("E-Mail전송이 되지 않았습니다."), 500);
        accept();
    } catch (const std::exception& e) {
        ShowProcError(e, QStringLiteral("btnSend_Click"), QStringLiteral("frmEmailLogin"), QStringLiteral("Form"));
    }
}

void frmEmailLogin::btnSetting_Click()
{
    // The options window on its mail page; the settings are read again at the next send.
    try {
        // The options window has no parent. The QPointer guard makes the delete a no-op if the
        // window was already destroyed while it was modal.
        auto* options = new frmOption;
        QPointer<frmOption> guard(options);
        options->stOptions->setCurrentIndex(3);
        ShowModalForm(options, this);
        delete guard.data();
        showInfo();
    } catch (const std::exception& e) {
        ShowProcError(e, QStringLiteral("btnSetting_Click"), QStringLiteral("frmEmailLogin"), QStringLiteral("Form"));
    }
}

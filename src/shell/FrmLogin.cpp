/*
 * Implements the login dialog. The constructor fills the boxes from the saved settings before the
 * dialog is shown. The change handlers check isVisible(), so they take no action during that
 * loading. Each login attempt checks the stored 로그인암호 record, either against the typed text or
 * against the token saved on this computer, and then compares the id with the company's loginid.
 * Every ending goes through close(). closeEvent runs finish() once: without a successful login it
 * ends the program, and with one it loads the user and opens the main window. The flags
 * m_bIDChanged and m_bPWDChanged are set by the focus filter and the handlers, and decide what a
 * successful login saves.
 */
#include "shell/FrmLogin.h"
#include "core/db/modMDB_Func.h"
#include "core/db/modMainMy_Function.h"
#include "platform/db/Statement.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "core/ui/modDialogs.h"
#include "core/ui/WaitCursor.h"
#include "core/ui/modMsgBox.h"
#include "platform/settings/Registry.h"
#include "platform/ui/MsgBox.h"
#include "shell/ShellImages.h"
#include "shell/frmIntroMsg.h"
#include "shell/frmMain.h"
#include "shell/modSession.h"
#include "shell/modPassword.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

using kw::settings::GetSetting;
using kw::settings::SaveSetting;

namespace {
const QString kConfig = QStringLiteral("Config");
// Sets both the height of the painted banner and the top margin of the layout, so the controls
// start just below the banner.
const int kBannerHeight = 86;
// A stand-in of the saved password's length, shown masked; it is never compared as a password.
const QString kSavedPlaceholder = QStringLiteral("\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022");
} // namespace

// DoLogin and onSaveClicked compare the password box's text with this hint and treat a match as an
// empty password, so the hint is never checked or saved as a password.
QString FrmLogin::hintText() { return QStringLiteral("엔터를 치세요"); }

FrmLogin::FrmLogin(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmLogin"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowIcon(kw::shell::programIcon());

    const QString boxStyle = QStringLiteral("QLineEdit { background: rgb(214, 245, 214); border: 1px solid rgb(120, 160, 120);"
                                            " padding: 2px 4px; }");
    txtUser = new QLineEdit(this);
    txtUser->setObjectName(QStringLiteral("txtUser"));
    QFont bold = txtUser->font();
    bold.setBold(true);
    txtUser->setFont(bold);
    txtUser->setStyleSheet(boxStyle);
    txtUser->setMinimumWidth(190);

    txtPass = new QLineEdit(this);
    txtPass->setObjectName(QStringLiteral("txtPass"));
    txtPass->setEchoMode(QLineEdit::Password);
    txtPass->setStyleSheet(boxStyle);

    chkSavePwd = new QCheckBox(QStringLiteral("저장"), this);
    chkSavePwd->setObjectName(QStringLiteral("chkSavePwd"));

    btnLogin = new QPushButton(this);
    btnLogin->setObjectName(QStringLiteral("btnLogin"));
    btnLogin->setIcon(QIcon(kw::shell::shellPicture(QStringLiteral("로그인"), 32)));
    btnLogin->setIconSize(QSize(32, 32));
    btnLogin->setText(QStringLiteral("로그인"));
    btnLogin->setToolTip(QStringLiteral("로그인"));
    btnLogin->setDefault(true);
    btnLogin->setAutoDefault(true);
    btnLogin->setMinimumSize(96, 64);

    auto* idLabel = new QLabel(QStringLiteral("아 이 디"), this);
    auto* pwLabel = new QLabel(QStringLiteral("비밀번호"), this);
    auto* saveLabel = new QLabel(QStringLiteral("비밀번호 저장"), this);
    for (QLabel* l : {idLabel, pwLabel, saveLabel}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setStyleSheet(QStringLiteral("color: rgb(40, 60, 90);"));
    }
    idLabel->setBuddy(txtUser);
    pwLabel->setBuddy(txtPass);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    grid->addWidget(idLabel, 0, 0);
    grid->addWidget(txtUser, 0, 1);
    grid->addWidget(pwLabel, 1, 0);
    grid->addWidget(txtPass, 1, 1);
    grid->addWidget(saveLabel, 2, 0);
    grid->addWidget(chkSavePwd, 2, 1);
    grid->addWidget(btnLogin, 0, 2, 3, 1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, kBannerHeight + 14, 24, 18);
    outer->addLayout(grid);
    outer->setSizeConstraint(QLayout::SetFixedSize);

    // textEdited fires only for the user's typing and is used for the upper-casing. textChanged
    // also fires for setText, including the calls made by these handlers.
    connect(btnLogin, &QPushButton::clicked, this, [this] { DoLogin(); });
    connect(txtUser, &QLineEdit::textEdited, this, [this](const QString& t) { onUserEdited(t); });
    connect(txtUser, &QLineEdit::textChanged, this, [this] { onUserChanged(); });
    connect(txtPass, &QLineEdit::textChanged, this, [this] { onPassChanged(); });
    connect(chkSavePwd, &QCheckBox::clicked, this, [this] { onSaveClicked(); });
    txtUser->installEventFilter(this);
    txtPass->installEventFilter(this);

    // Load: the members start cleared; the settings fill the boxes before the window shows, so the
    // change handlers set off here do nothing.
    m_iTryCount = 0;
    m_bLoginOK = false;
    m_bIDChanged = false;
    m_bPWDChanged = false;
    setWindowTitle(g_sAppTitle + QStringLiteral(" 로그인"));

    // Only a saved value that converts to 1 ticks the box; a missing setting defaults to "0".
    chkSavePwd->setChecked(kw::text::Val(GetSetting(g_sAppTitle, kConfig, QStringLiteral("SavePWD"), QStringLiteral("0"))) == 1);
    QString recent = GetSetting(g_sAppTitle, kConfig, QStringLiteral("RecentID"));
    if (recent.isEmpty()) recent = QStringLiteral("ADMIN");
    txtUser->setText(recent.toUpper());

    // An empty text matches when no login password is set. The box then shows the hint unmasked.
    // If the record cannot be read, its message appears here and the saved token is loaded as if a
    // password were set.
    if (IsLoginPWD(QString())) {
        txtPass->setEchoMode(QLineEdit::Normal);
        txtPass->setText(hintText());
    } else {
        m_sSavedToken = GetSetting(g_sAppTitle, kConfig, QStringLiteral("passwd"));
        // The saved-password path is used only when the box is ticked and a token exists;
        // otherwise the password box stays empty.
        if (chkSavePwd->isChecked() && !m_sSavedToken.isEmpty()) {
            txtPass->setText(kSavedPlaceholder);
            m_bPassFromSaved = true;
        }
    }
}

void FrmLogin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        // Centres the dialog on the available area of the primary screen each time it is shown.
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
    // The only window of the program at this point: it takes the keyboard at once.
    raise();
    activateWindow();
}

void FrmLogin::paintEvent(QPaintEvent* event)
{
    // The background picture: a banner with the program's title and the heading LOGIN.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient body(0, kBannerHeight, 0, height());
    body.setColorAt(0, QColor(236, 243, 250));
    body.setColorAt(1, QColor(214, 228, 243));
    // The body gradient runs from the banner's lower edge down to the bottom; the whole rectangle
    // is filled first and the banner is then painted over the top.
    p.fillRect(rect(), body);
    QLinearGradient banner(0, 0, width(), kBannerHeight);
    banner.setColorAt(0, QColor(32, 78, 150));
    banner.setColorAt(1, QColor(70, 135, 210));
    p.fillRect(QRect(0, 0, width(), kBannerHeight), banner);
    p.drawPixmap(20, 18, kw::shell::shellPicture(QStringLiteral("프로그램"), 48));
    QFont title(QStringLiteral("NanumGothic"));
    title.setPixelSize(26);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(80, 14, width() - 90, 34), Qt::AlignLeft | Qt::AlignVCenter, g_sAppTitle);
    QFont heading(QStringLiteral("NanumGothic"));
    heading.setPixelSize(14);
    heading.setBold(true);
    heading.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    p.setFont(heading);
    p.setPen(QColor(200, 225, 255));
    p.drawText(QRect(82, 50, width() - 90, 22), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("LOGIN"));
    p.setPen(QPen(QColor(160, 185, 215), 1));
    p.drawLine(0, kBannerHeight, width(), kBannerHeight);
    // Calls the base class last, so the base drawing goes over the background.
    QDialog::paintEvent(event);
}

namespace {
// The stored login password record. A record that cannot be read refuses the login (after a
// message) instead of standing for "no password".
bool readLoginRecord(QString& record)
{
    // A read error is recorded with SetErr and shown in a box. Every caller then treats the
    // attempt as refused; the record stays empty.
    try {
        record = ReadOption(QStringLiteral("로그인암호"), QString());
        return true;
    } catch (const std::exception& e) {
        SetErr(e);
        kw::ui::msgBox(QStringLiteral("로그인 암호를 읽을 수 없어 로그인할 수 없습니다.") + QStringLiteral("\r\n") +
                           QStringLiteral("다른 PC가 데이터를 사용 중이거나 파일이 손상되었을 수 있습니다. 잠시 후 다시 시도하세요."),
                       kw::ui::Buttons::OK, kw::ui::Icon::Exclamation, g_sAppTitle);
        return false;
    }
}
} // namespace

// A record of an older form (or with fewer rounds) is replaced by a new one once the typed password
// has logged in. A record that cannot be written stays as it is and still logs in.
void FrmLogin::UpgradeLoginRecord(const QString& typed)
{
    QString record;
    // A new record is written only when the old one is readable, needs an upgrade, and matches the
    // typed password. With an empty password this check matches only when no login password is
    // set.
    if (!readLoginRecord(record) || !PasswordRecordNeedsUpgrade(record) || !PasswordMatches(record, typed, false)) return;
    try {
        const QString name = QStringLiteral("로그인암호");
        const QString value = MakePasswordRecord(typed, false);
        // With no main connection the record is left unchanged and the login still goes ahead.
        if (!g_cnMain) return;
        // Replaces the value of the option row named 로그인암호, leaving every other option row
        // unchanged.
        kw::db::Statement st = g_cnMain->prepare(QStringLiteral("UPDATE options SET optvalue = ? WHERE optname = ?"));
        st.bind(1, value).bind(2, name);
        st.execute();
    } catch (const std::exception& e) {
        SetErr(e);
    }
}

bool FrmLogin::IsLoginPWD(const QString& text)
{
    QString record;
    return readLoginRecord(record) && PasswordMatches(record, text, false);
}

bool FrmLogin::CheckLogin(const QString& id, const QString& password)
{
    QString record;
    if (!readLoginRecord(record)) return false;
    bool passwordOK;
    // While the box still holds exactly what the load put there, the saved token is checked
    // instead of the typed text. Any edit clears m_bPassFromSaved, and the typed text is checked
    // again.
    if (m_bPassFromSaved && txtPass->text() == kSavedPlaceholder)
        passwordOK = TokenMatches(record, m_sSavedToken);
    else
        passwordOK = PasswordMatches(record, password, false);
    if (!passwordOK) return false;
    QString loginId;
    try {
        // The company's id is the loginid of the local_user row with code 1. A failing query
        // counts as a wrong password.
        loginId = GetSQLValue(QStringLiteral("SELECT loginid FROM local_user WHERE code = 1")).toString();
    } catch (const std::exception& e) {
        // The attempt counts as a wrong one after the error box.
        ShowProcError(e, QStringLiteral("CheckLogin"), QStringLiteral("FrmLogin"), QStringLiteral("Form"));
        return false;
    }
    // The comparison ignores case, so "admin" matches "ADMIN".
    return loginId.toUpper() == id.toUpper();
}

void FrmLogin::DoLogin()
{
    // An empty or blank id is refused before the counter goes up, so it does not use up an
    // attempt.
    if (txtUser->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("사용자 ID를 입력하세요."));
        txtUser->setFocus();
        return;
    }
    // Each attempt that gets past the empty-id check counts, including one that fails only because
    // the record cannot be read.
    ++m_iTryCount;
    {
        kw::ui::WaitCursor wait;
        QString password = txtPass->text();
        if (password == hintText()) password.clear();
        m_bLoginOK = CheckLogin(txtUser->text(), password);
    }

    if (m_bLoginOK) {
        // The id is saved only when a focus-out found it different from its text at focus-in.
        if (m_bIDChanged) SaveSetting(g_sAppTitle, kConfig, QStringLiteral("RecentID"), txtUser->text());
        // A token login leaves the stored record unchanged. Only a typed password, or the empty
        // password behind the hint, can upgrade it.
        if (!m_bPassFromSaved) UpgradeLoginRecord(txtPass->text() == hintText() ? QString() : txtPass->text());
        QString record;
        // A new token is saved only when the box is ticked and the password was typed since the
        // box last took the focus. The token is built from the current record, which may have just
        // been upgraded.
        if (chkSavePwd->isChecked() && m_bPWDChanged && !m_bPassFromSaved && readLoginRecord(record))
            SaveSetting(g_sAppTitle, kConfig, QStringLiteral("passwd"), PasswordToken(record, txtPass->text()));
        close();
        return;
    }
    // On the third failure close() runs finish() with m_bLoginOK false, which ends the program
    // with 0.
    if (m_iTryCount >= 3) {
        kw::ui::msgBox(QStringLiteral("암호입력 제한 횟수를 초과하여, 프로그램이 종료됩니다."), kw::ui::Buttons::OK,
                       kw::ui::Icon::Information, g_sAppTitle);
        close();
        return;
    }
    kw::ui::msgBox(QStringLiteral("유저명과 암호가 일치하지 않습니다.") + QStringLiteral("\r\n\r\n") +
                       QStringLiteral("존재하지 않는 유저명이거나,") + QStringLiteral("\r\n") + QStringLiteral("암호가 잘못 입력되었습니다.") +
                       QStringLiteral("\r\n\r\n") + QStringLiteral("※최초 접속인 경우, 암호란을 비우고 엔터키를 치세요."),
                   kw::ui::Buttons::OK, kw::ui::Icon::Information, g_sAppTitle);
    // The password box takes the focus with its text selected, as when it gets the focus, also
    // where it kept the focus through the message.
    txtPass->setFocus();
    txtPass->selectAll();
}

void FrmLogin::onUserEdited(const QString& text)
{
    // Every typed character becomes upper case.
    const QString upper = text.toUpper();
    // Text that is already upper case is left alone. This stops the setText below from running
    // again, and the cursor is restored because setText moves it to the end.
    if (upper == text) return;
    const int pos = txtUser->cursorPosition();
    txtUser->setText(upper);
    txtUser->setCursorPosition(pos);
}

void FrmLogin::onUserChanged()
{
    if (!isVisible()) return;
    // The first change to the id after the hint was shown masks the password box again and clears
    // the hint from it.
    if (txtPass->echoMode() != QLineEdit::Password) {
        txtPass->setEchoMode(QLineEdit::Password);
        txtPass->clear();
    }
}

void FrmLogin::onPassChanged()
{
    if (!isVisible()) return;
    m_bPWDChanged = true;
    // Any text other than the saved-password mask, including one more typed character, makes the
    // next check use the typed text.
    if (txtPass->text() != kSavedPlaceholder) m_bPassFromSaved = false;
    // Typing over the hint is a password again: mask it.
    if (txtPass->echoMode() != QLineEdit::Password && txtPass->text() != hintText())
        txtPass->setEchoMode(QLineEdit::Password);
}

void FrmLogin::onSaveClicked()
{
    if (!isVisible()) return;
    const bool ticked = chkSavePwd->isChecked();
    SaveSetting(g_sAppTitle, kConfig, QStringLiteral("SavePWD"), ticked ? QStringLiteral("1") : QStringLiteral("0"));
    QString token;
    if (ticked) {
        // The saved token is kept as long as the mask is untouched. Otherwise a token is made from
        // the typed text and the record. The hint, or a record that cannot be read, leaves the
        // token empty.
        if (m_bPassFromSaved && txtPass->text() == kSavedPlaceholder) token = m_sSavedToken;
        else if (QString record; txtPass->text() != hintText() && readLoginRecord(record))
            token = PasswordToken(record, txtPass->text());
    }
    // An unticked box, or a password that gave no token, saves an empty token, which the next load
    // ignores.
    SaveSetting(g_sAppTitle, kConfig, QStringLiteral("passwd"), token);
}

bool FrmLogin::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && (box == txtUser || box == txtPass)) {
        switch (event->type()) {
        case QEvent::FocusIn:
            // The id at focus-in is kept for the comparison on focus-out. A focus-in on the
            // password resets m_bPWDChanged, so only typing after it can count.
            if (box == txtUser) m_sUserOnFocus = txtUser->text();
            else m_bPWDChanged = false;
            // Selecting through the event loop lets the selection happen after Qt finishes
            // handling the focus change, so a mouse click does not replace it with a bare cursor.
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
            break;
        case QEvent::FocusOut:
            if (box == txtUser && txtUser->text() != m_sUserOnFocus) m_bIDChanged = true;
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Down || key == Qt::Key_Up) {
                // Up and Down move between boxes through EnterToTab and are consumed, so the line
                // edit never sees them.
                EnterToTab(key);
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FrmLogin::reject()
{
    // The dialog closes only when the answer is 6; any other answer leaves it open.
    if (AskYesNo(QStringLiteral("프로그램을 종료하시겠습니까?"), g_sAppTitle, true) == 6) close();
}

void FrmLogin::closeEvent(QCloseEvent* event)
{
    event->accept();
    // finish() opens other windows, so later close events must not run it a second time.
    if (m_bFinished) return;
    m_bFinished = true;
    finish();
}

void FrmLogin::finish()
{
    if (!m_bLoginOK) {
        // Every path without a successful login ends here, including Esc, the close button and the
        // third wrong attempt.
        DestroyApp();
        EndProgram(0);
        return;
    }
    g_sLoginID = txtUser->text();
    GetLoginUserInfo();
    // The start-up notice is shown unless the NoMsg setting holds something other than "0"; a
    // missing setting shows it.
    if (GetSetting(g_sAppTitle, kConfig, QStringLiteral("NoMsg"), QStringLiteral("0")) == QStringLiteral("0")) {
        frmIntroMsg intro(this);
        intro.exec();
    }
    ShowMainWindow();
}

/*
 * Implements the tool that deletes every payroll entry (paylist) and its deduction and allowance
 * list (gejunglist) while leaving the basic records in place. The dialog shows an explanation and
 * a masked box for the administrator password. btnDelete_Click checks that password, asks for
 * confirmation, then runs ClearAllPayData on the main connection, which performs both deletes in
 * one transaction. A three-step progress bar and one final box report whether the delete happened.
 * Three wrong passwords close the window.
 */
#include "shell/FrmTool_ClearAll.h"
#include "controls/HCText.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "core/ui/WaitCursor.h"
#include "core/ui/modFrmCtrl.h"
#include "core/ui/modMsgBox.h"
#include "core/ui/modmain.h"
#include "platform/db/Transaction.h"
#include "shell/ShellText.h"
#include "shell/modPassword.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using kw::shell::S;

namespace kw::shell {
void ClearAllPayData(kw::db::Connection& cn)
{
    // Commits only after both statements succeed. The first statement that fails throws a
    // DbException carrying its error before the commit is reached.
    kw::db::Transaction tx(cn);
    for (const char* sql : {"DELETE FROM gejunglist", "DELETE FROM paylist "}) {
        kw::db::DbError e;
        if (!cn.execute(QString::fromLatin1(sql), nullptr, &e)) throw kw::db::DbException(e);
    }
    tx.commit();
}
} // namespace kw::shell

FrmTool_ClearAll::FrmTool_ClearAll(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmTool_ClearAll"));
    setWindowTitle(QStringLiteral("작업전표 삭제"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    auto* warning = new QLabel(QStringLiteral("- 삭제된 자료는 절대 복구할 수 없습니다."), this);
    warning->setStyleSheet(QStringLiteral("QLabel { color: red; font-weight: bold; }"));
    txtLog = new QPlainTextEdit(this);
    txtLog->setObjectName(QStringLiteral("txtLog"));
    txtLog->setReadOnly(true);
    txtLog->setFixedSize(460, 250);
    auto* caption = new QLabel(QStringLiteral("관리자 암호:"), this);
    htPwd = new HCText(this);
    htPwd->setObjectName(QStringLiteral("htPwd"));
    // The administrator password is typed masked, unlike the other boxes of this window.
    htPwd->setPasswordChar(QStringLiteral("*"));
    htPwd->setIMEMode(3);
    htPwd->setFixedWidth(160);
    btnDelete = new QPushButton(QStringLiteral("삭제시작"), this);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnClose = new QPushButton(QStringLiteral("닫기 &C"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    for (QPushButton* b : {btnDelete, btnClose}) b->setAutoDefault(false);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // The bar counts two steps: 1 once the connection is checked, 2 once the delete has committed.
    ProgressBar1->setRange(0, 2);
    ProgressBar1->setValue(0);

    auto* row = new QHBoxLayout;
    row->addWidget(caption);
    row->addWidget(htPwd);
    row->addStretch(1);
    row->addWidget(btnDelete);
    row->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(warning);
    layout->addWidget(txtLog, 1);
    layout->addLayout(row);
    layout->addWidget(ProgressBar1);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnDelete, &QPushButton::clicked, this, [this] { btnDelete_Click(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { close(); });

    InitFormStyle(this, true);
    // Every line with text begins with four blanks; the text opens with a line of four blanks and
    // ends with an empty line.
    const char* lines[] = {"*자료 삭제란?",
                           "",
                           "입력된 급여내역과 공제/수당내역을 모두 삭제하는 기능으로서",
                           "테스트로 입력한 모든 자료를 삭제하는 등의 용도로 사용됩니다.",
                           "",
                           "※회원정보, 계정, 회원상세등의 기초자료는 그대로 보존됩니다.",
                           "",
                           "삭제목록은 아래와 같습니다.",
                           "",
                           " - 급여내역",
                           "",
                           " - 급여의 공제/수당목록",
                           ""};
    QStringList text{QStringLiteral("    ")};
    // An entry with text gets four leading blanks and an empty entry stays empty. For example, " -
    // 급여내역" becomes five blanks, then "- 급여내역". The extra opening element gives the first line of
    // four blanks.
    for (const char* l : lines) text << (*l ? QStringLiteral("    ") + S(l) : QString());
    txtLog->setPlainText(text.join(QLatin1Char('\n')));
    // m_iWrong counts wrong administrator passwords for the life of the window; a correct one does
    // not reset it.
    m_iWrong = 0;
}

void FrmTool_ClearAll::btnDelete_Click()
{
    // The typed text is compared with the administrator password loaded into g_sAdminPWD. The
    // third mismatch shows its message and then closes the window.
    if (!PasswordMatches(g_sAdminPWD, htPwd->Text(), false)) {
        ShowInfo(QStringLiteral("관리자암호가 일치하지 않습니다."));
        SafeSetFocus(htPwd->hwnd());
        if (++m_iWrong >= 3) close();
        return;
    }
    if (AskYesNo(QStringLiteral("정말로 삭제할까요?"), QString(), false) != 6) return;
    bool done = false;
    {
        // The wait cursor ends with this block, before the result box opens; the error box of a
        // failure opens inside it.
        kw::ui::WaitCursor wait;
        ProgressBar1->setRange(0, 2);
        ProgressBar1->setValue(0);
        try {
            // A missing or closed connection is thrown as an error, so it is reported the same way
            // as a failed delete and the bar returns to 0.
            if (!g_cnMain || !g_cnMain->isOpen())
                throw kw::db::DbException(kw::db::errObjectNotSet, QStringLiteral("개체 변수가 설정되어 있지 않습니다."));
            ProgressBar1->setValue(1);
            kw::shell::ClearAllPayData(*g_cnMain);
            ProgressBar1->setValue(2);
            done = true;
        } catch (const std::exception& e) {
            ProgressBar1->setValue(0);
            ShowProcError(e, QStringLiteral("btnDelete_Click"), objectName(), QStringLiteral("Form"));
        }
    }
    // The window reports what really happened: a failed delete left every table as it was.
    if (done) ShowInfo(QStringLiteral("삭제가 완료되었습니다."));
    else ShowInfo(QStringLiteral("삭제하지 못했습니다. 자료는 그대로 남아 있습니다."));
}

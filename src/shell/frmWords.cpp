/*
 * Edits the notice text kept in the words column of the local_user row with code 1. The
 * constructor loads it, and every edit passes through limitText, which holds the stored form
 * within kMaxBytes. 등록 or F2 writes the box back with a bound UPDATE. 클리어 only empties the box and
 * 닫기 closes without saving, so nothing reaches the table until a save.
 */
#include "shell/frmWords.h"
#include "core/db/BoundQuery.h"
#include "core/db/modMDB_Func.h"
#include "core/text/AnsiText.h"
#include "core/ui/modMsgBox.h"
#include "core/ui/modmain.h"
#include "controls/PendingInput.h"
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QShortcut>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

// The stored text keeps its line breaks as CR LF; the box shows them as line breaks.
QString toStored(const QString& shown)
{
    // Line breaks are first collapsed to LF so that existing CR LF pairs are not doubled:
    // "a\r\nb\nc" becomes "a\nb\nc" and then "a\r\nb\r\nc".
    QString s = shown;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(u'\n', QStringLiteral("\r\n"));
    return s;
}

QString toShown(const QString& stored)
{
    QString s = stored;
    // After the pairs are joined, a lone CR also becomes a line break.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(u'\r', u'\n');
    return s;
}

// Counts the bytes of the converted stored form, not characters, so each line break counts two.
int storedBytes(const QString& shown) { return int(kw::text::toAnsi(toStored(shown)).size()); }
} // namespace

frmWords::frmWords(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmWords"));
    setWindowTitle(QStringLiteral("알림말"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    txtWords = new QPlainTextEdit(this);
    txtWords->setObjectName(QStringLiteral("txtWords"));
    txtWords->setFont(QFont(QStringLiteral("굴림체"), 12));
    // Tab moves focus instead of typing a tab character.
    txtWords->setTabChangesFocus(true);
    txtWords->setMinimumSize(460, 150);

    btnRecDel = new QPushButton(QStringLiteral("클리어"), this);
    btnRecDel->setObjectName(QStringLiteral("btnRecDel"));
    btnRecDel->setStyleSheet(QStringLiteral("QPushButton { color: red; }"));
    btnRecAdd = new QPushButton(QStringLiteral("등록 F2"), this);
    btnRecAdd->setObjectName(QStringLiteral("btnRecAdd"));
    btnClose = new QPushButton(QStringLiteral("닫기 &C"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    for (QPushButton* b : {btnRecDel, btnRecAdd, btnClose}) b->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnRecDel);
    buttons->addStretch(1);
    buttons->addWidget(btnRecAdd);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtWords, 1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnRecAdd, &QPushButton::clicked, this, [this] { btnRecAdd_Click(); });
    connect(btnRecDel, &QPushButton::clicked, this, [this] { txtWords->clear(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { reject(); });
    auto* saveKey = new QShortcut(QKeySequence(Qt::Key_F2), this);
    connect(saveKey, &QShortcut::activated, this, [this] { btnRecAdd_Click(); });
    connect(txtWords, &QPlainTextEdit::textChanged, this, [this] { limitText(); });

    InitFormStyle(this, true);
    txtWords->clear();
    LoadWords();
}

void frmWords::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The dialog is centred on the primary screen's free area each time it is shown; with no
    // primary screen it stays where it is.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

void frmWords::LoadWords()
{
    QString words;
    try {
        words = GetSQLValue(QStringLiteral("SELECT words FROM local_user WHERE code = 1")).toString();
    } catch (const std::exception& e) {
        // After a failure words stays empty, so the box opens empty.
        ShowProcError(e, QStringLiteral("LoadWords"), QStringLiteral("frmWords"), QStringLiteral("Form"));
    }
    // The limit stops typing only: a stored notice that is longer (written elsewhere) shows whole.
    m_bLimiting = true;
    txtWords->setPlainText(toShown(words));
    m_bLimiting = false;
    // The loaded text becomes the baseline that limitText compares against.
    m_sLastText = txtWords->toPlainText();
}

void frmWords::limitText()
{
    // Typing stops at the limit: a change that makes the text too long is taken back. A text that
    // is already over the limit may still be shortened.
    if (m_bLimiting) return;
    const QString now = txtWords->toPlainText();
    const int bytes = storedBytes(now);
    if (bytes <= kMaxBytes || bytes <= storedBytes(m_sLastText)) {
        m_sLastText = now;
        return;
    }
    // Set around setPlainText so the textChanged it raises does not run this check again.
    m_bLimiting = true;
    // The cursor returns to where the rejected insert began. With a last text of 10 characters and
    // a 5-character paste ending at position 8, the text is 15 characters and the position is 8 -
    // 5 = 3. qBound keeps the position inside the restored text.
    const int pos = txtWords->textCursor().position() - int(now.size() - m_sLastText.size());
    txtWords->setPlainText(m_sLastText);
    QTextCursor c = txtWords->textCursor();
    c.setPosition(qBound(0, pos, int(m_sLastText.size())));
    txtWords->setTextCursor(c);
    m_bLimiting = false;
}

void frmWords::btnRecAdd_Click()
{
    if (!kw::controls::EndPendingInput(this)) return;   // what is being typed, with its rules
    const long changed = ExecuteBoundSQL(QStringLiteral("UPDATE local_user SET words = ? WHERE code = 1"),
                                         {kw::core::UpToNul(toStored(txtWords->toPlainText()))});
    // A count above zero shows the saved message; zero or below shows one message that covers both
    // nothing changed and a failed save.
    if (changed > 0) ShowInfo(QStringLiteral("자료가 저장되었습니다."));
    else ShowInfo(QStringLiteral("수정된 내용이 없거나, 자료저장을 실패하였습니다."));
}


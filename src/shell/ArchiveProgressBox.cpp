#include "shell/ArchiveProgressBox.h"
#include "platform/msg/MsgBox.h"
#include "platform/ui/MsgBox.h"
#include <QApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QScreen>

ArchiveProgressBox::ArchiveProgressBox(const QString& title, const QString& label, bool cancellable)
    : m_title(title), m_label(label), m_cancellable(cancellable)
{
}

ArchiveProgressBox::~ArchiveProgressBox() { close(); }

void ArchiveProgressBox::show()
{
    if (m_box) return;
    m_box = std::make_unique<QProgressDialog>(m_label, m_cancellable ? QStringLiteral("취소") : QString(), 0, 1);
    m_box->setObjectName(QStringLiteral("prgArchive"));
    if (!m_cancellable) m_box->setCancelButton(nullptr);
    m_box->setWindowTitle(m_title);
    m_box->setMinimumDuration(0);
    // The bar reaches its end only when the work is done; the box stays until closed.
    m_box->setAutoReset(false);
    m_box->setAutoClose(false);
    m_box->setWindowModality(Qt::ApplicationModal);
    m_box->setMinimumWidth(420);
    // The words wrap, and a folder's path too long for a line wraps within half the screen: the box
    // never grows past the screen it opens on.
    auto* label = new QLabel(m_box.get());
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    const QScreen* screen = QGuiApplication::primaryScreen();
    label->setText(screen ? kw::ui::breakLongRuns(m_label, label->fontMetrics(), screen->availableGeometry().width() / 2) : m_label);
    m_box->setLabel(label);
    m_box->show();
    QApplication::processEvents();
}

kw::backup::Progress ArchiveProgressBox::progress()
{
    return [this](int done, int total) {
        show();
        m_box->setMaximum(qMax(total, 1));
        m_box->setValue(qBound(0, done, qMax(total, 1)));
        QApplication::processEvents();
        return !m_box->wasCanceled();
    };
}

void ArchiveProgressBox::close()
{
    if (!m_box) return;
    m_box->close();
    m_box.reset();
}

QString RecoveryBoxLabel(const QString& folder)
{
    return QStringLiteral("지난번에 중간에 멈춘 데이터 복구를 마무리하는 중입니다.\n") +
           QStringLiteral("끝날 때까지 컴퓨터나 프로그램을 끄지 마세요.\n\n") + kw::ui::nameInText(folder);
}

kw::backup::RecoveryResult RecoverDataFolderShown(const QString& folder, const QString& title)
{
    ArchiveProgressBox box(title, RecoveryBoxLabel(folder), false);
    return kw::backup::RecoverDataFolder(folder, box.progress());
}

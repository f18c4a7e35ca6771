#pragma once
// The progress box of the backup program's work and of a start that finishes a restore that was
// cut off: a modal box whose bar follows the work file by file. Its 취소, when it has one, answers
// false to the work's next report, and the work stops as it safely can.
#include "shell/modDataArchive.h"
#include <QString>
#include <memory>

class QProgressDialog;

class ArchiveProgressBox {
public:
    ArchiveProgressBox(const QString& title, const QString& label, bool cancellable);
    ArchiveProgressBox(const ArchiveProgressBox&) = delete;
    ArchiveProgressBox& operator=(const ArchiveProgressBox&) = delete;
    ~ArchiveProgressBox();
    // Shows the box now; otherwise the work's first report shows it.
    void show();
    // The work's reports; false once the clerk clicked 취소.
    kw::backup::Progress progress();
    void close();

private:
    QString m_title;
    QString m_label;
    bool m_cancellable;
    std::unique_ptr<QProgressDialog> m_box;
};

// What that box says while a start finishes the restore of `folder` that was cut off.
QString RecoveryBoxLabel(const QString& folder);

// Finishes or undoes a restore of `folder` that was cut off (kw::backup::RecoverDataFolder). While
// it moves the files a box titled `title` says that the last restore is being finished; nothing
// shows when there is nothing to finish.
kw::backup::RecoveryResult RecoverDataFolderShown(const QString& folder, const QString& title);

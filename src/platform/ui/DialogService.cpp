/*
 * Sends every file, folder and colour dialog through showDialog, which hands the request to the
 * handler set by setDialogHandler when there is one, or else opens Qt's standard dialog. The three
 * path helpers build a request and return an empty string unless the result was accepted.
 * qtFilterFromClassic rewrites a "description|patterns" filter into Qt's ";;" form.
 */
#include "platform/ui/DialogService.h"
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace kw::ui {
namespace {
// Shared by every call. It is empty until setDialogHandler sets it, and setting an empty function
// brings back the real dialogs.
DialogHandler g_handler;

// For example, folder "C:/data" with fileName "a.txt" gives "C:/data/a.txt". An absolute fileName
// is used as it stands.
QString startPath(const DialogRequest& r)
{
    if (r.fileName.isEmpty()) return r.folder;
    if (QFileInfo(r.fileName).isAbsolute() || r.folder.isEmpty()) return r.fileName;
    return QDir(r.folder).filePath(r.fileName);
}

DialogResult showReal(const DialogRequest& r)
{
    DialogResult res;
    switch (r.kind) {
    case DialogKind::OpenFile:
        res.path = QFileDialog::getOpenFileName(r.parent, r.title, startPath(r), r.filter);
        break;
    case DialogKind::SaveFile:
        res.path = QFileDialog::getSaveFileName(r.parent, r.title, startPath(r), r.filter);
        break;
    case DialogKind::Folder:
        res.path = QFileDialog::getExistingDirectory(r.parent, r.title, r.folder);
        break;
    case DialogKind::Color: {
        // An invalid requested colour starts the dialog at black. Returning here skips the path
        // test below.
        const QColor c = QColorDialog::getColor(r.color.isValid() ? r.color : QColor(Qt::black), r.parent, r.title);
        res.accepted = c.isValid();
        res.color = c;
        return res;
    }
    }
    // A cancelled file or folder dialog gives an empty path, so an empty path means not accepted.
    res.accepted = !res.path.isEmpty();
    return res;
}
} // namespace

DialogResult showDialog(const DialogRequest& request)
{
    if (g_handler) return g_handler(request);
    return showReal(request);
}

QString getOpenFileName(QWidget* parent, const QString& title, const QString& folder, const QString& fileName,
                        const QString& filter)
{
    const DialogResult r = showDialog({DialogKind::OpenFile, parent, title, folder, fileName, filter, {}});
    return r.accepted ? r.path : QString();
}

QString getSaveFileName(QWidget* parent, const QString& title, const QString& folder, const QString& fileName,
                        const QString& filter)
{
    const DialogResult r = showDialog({DialogKind::SaveFile, parent, title, folder, fileName, filter, {}});
    return r.accepted ? r.path : QString();
}

QString getExistingFolder(QWidget* parent, const QString& title, const QString& folder)
{
    const DialogResult r = showDialog({DialogKind::Folder, parent, title, folder, {}, {}, {}});
    return r.accepted ? r.path : QString();
}

QString qtFilterFromClassic(const QString& classic)
{
    const QStringList parts = classic.split(u'|');
    QStringList out;
    // Parts are read in pairs, and an odd last part is dropped. "Text (*.txt)|*.txt;*.log" gives
    // "Text (*.txt *.log)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i].trimmed();
        const QString patterns = parts[i + 1].trimmed().replace(u';', u' ');
        // A description that already names its patterns in brackets loses them: Qt reads the
        // patterns from the brackets, so they are written once, from the pattern half.
        const int open = desc.lastIndexOf(u'(');
        // Because of open > 0, a description that begins with "(" keeps its brackets.
        if (open > 0 && desc.endsWith(u')')) desc = desc.left(open).trimmed();
        out << QStringLiteral("%1 (%2)").arg(desc, patterns);
    }
    return out.join(QStringLiteral(";;"));
}

void setDialogHandler(DialogHandler handler) { g_handler = std::move(handler); }

} // namespace kw::ui

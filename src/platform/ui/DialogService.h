#pragma once
// The one seam for the file, folder and colour dialogs. The program shows Qt's dialogs; a test
// installs a handler that records each request and answers it (a path, a colour, or a cancel).
#include <QColor>
#include <QString>
#include <functional>

class QWidget;

namespace kw::ui {

enum class DialogKind { OpenFile, SaveFile, Folder, Color };

struct DialogRequest {
    DialogKind kind = DialogKind::OpenFile;
    QWidget* parent = nullptr;
    QString title;
    QString folder;         // start folder
    QString fileName;       // start file name (may be a bare name or a full path)
    QString filter;         // Qt form: "Excel (*.xls);;All (*)"
    QColor color;           // start colour of the colour dialog
};

struct DialogResult {
    bool accepted = false;  // false: the user cancelled
    QString path;           // chosen file or folder, full path with '/'
    QColor color;
};

DialogResult showDialog(const DialogRequest& request);

// Convenience forms; an empty text means the user cancelled.
QString getOpenFileName(QWidget* parent, const QString& title, const QString& folder,
                        const QString& fileName, const QString& filter);
QString getSaveFileName(QWidget* parent, const QString& title, const QString& folder,
                        const QString& fileName, const QString& filter);
QString getExistingFolder(QWidget* parent, const QString& title, const QString& folder);

// Turns a classic filter "Description (*.a;*.b)|*.a;*.b|All|*.*" into Qt's form
// "Description (*.a *.b);;All (*.*)".
QString qtFilterFromClassic(const QString& classic);

// Test seam. Empty function: back to the real dialogs.
using DialogHandler = std::function<DialogResult(const DialogRequest&)>;
void setDialogHandler(DialogHandler handler);

} // namespace kw::ui

#pragma once
// The smallest main window the shared window helpers can work against, for tests and tools that
// run without the application shell: an MDI area, an icon and an image list holding a plain
// picture under every key of ImageListKeys(). The real frmMain belongs to the shell.
#include "core/ui/MainWindowAccess.h"
#include <QHash>

namespace kw::ui {

class frmMainStandIn : public MainWindowBase {
    Q_OBJECT
public:
    explicit frmMainStandIn(QWidget* parent = nullptr);
    QMdiArea* mdiArea() const override { return m_mdi; }
    QIcon imageListIcon(const QString& key) const override { return m_images.value(key); }

private:
    QMdiArea* m_mdi;
    QHash<QString, QIcon> m_images;
};

} // namespace kw::ui

#pragma once
// What the shared window helpers need of the program's main window (frmMain, a window with an
// MDI area that hosts the list windows). Core can't link the application shell, so the shell's
// frmMain derives from MainWindowBase and registers a factory at start-up:
//
//     kw::ui::setMainWindowFactory([] { return new frmMain; });
//
// MainWindowBase's constructor names the window "frmMain" and makes it the main window that
// MainWindow() returns; its destructor withdraws it. ShowModalForm, FormFocus and InitFormStyle
// call EnsureMainWindow(), which creates the main window through the factory (not shown) when
// none exists, as the classic program loaded frmMain on first reference.
//
// frmMain supplies:
//  - mdiArea(): the MDI area the child windows live in;
//  - imageListIcon(key): its image list ImgList_Icon, one button picture under each of the keys
//    "인쇄", "영수증", "문자", "엑셀", "도움말", "저장", "조회", "추가", "수정", "선택", "삭제",
//    "확인", "닫기" (a null icon for a key it doesn't hold);
//  - windowIcon(): the program icon every window takes.
// ScaleWidth() (the inner width of the MDI client area, in twips) comes from the MDI area.
#include <QIcon>
#include <QMainWindow>
#include <functional>

class QMdiArea;

namespace kw::ui {

class MainWindowBase : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindowBase(QWidget* parent = nullptr);
    ~MainWindowBase() override;

    virtual QMdiArea* mdiArea() const = 0;
    virtual QIcon imageListIcon(const QString& key) const = 0;
    virtual bool hasImageListKey(const QString& key) const { return !imageListIcon(key).isNull(); }

    // Inner width of the client area (the MDI area's viewport) in twips.
    virtual double ScaleWidth() const;
};

// The main window when one exists, else null.
MainWindowBase* MainWindow();
// The main window, created through the factory when none exists yet; null without a factory.
MainWindowBase* EnsureMainWindow();

using MainWindowFactory = std::function<MainWindowBase*()>;
void setMainWindowFactory(MainWindowFactory factory);

// The keys of the main window's image list, in the order above.
const QStringList& ImageListKeys();

} // namespace kw::ui

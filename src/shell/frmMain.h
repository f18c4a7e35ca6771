#pragma once
// The main window: a multiple-document window with the menu and toolbar through which the clerk
// reaches every part of the program, the status bar (date, weekday, time, data folder), the
// company panel and the background picture. Closing it ends the program.
#include "core/ui/MainWindowAccess.h"
#include "shell/modCompileEnv.h"
#include <QColor>
#include <QMap>
#include <QPixmap>
#include <QString>
#include <functional>

class QAbstractButton;
class QAction;
class QKeySequence;
class QLabel;
class QMdiArea;
class QMenu;
class QTimer;
class QToolBar;

class frmMain : public kw::ui::MainWindowBase, public MainBackgroundSurface {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // The menu item (or menu-bar command) of that name, e.g. "mnuBasic_Staff"; null when unknown.
    QAction* menuItem(const QString& name) const;
    // Toolbar button by its index 1..17 (separators included).
    QAction* toolbarButton(int index) const;
    QMdiArea* mdiArea() const override { return m_mdi; }

    // A standard button picture (ImgList_Icon) by key, such as "닫기"; a null icon for an unknown key.
    QIcon imageListIcon(const QString& key) const override;
    bool hasImageListKey(const QString& key) const override;
    // A toolbar picture (ImageList1) by key, such as "사원관리".
    QIcon toolbarPicture(const QString& key) const;

    // Background: the back colour, the composed picture and the client area it fills.
    QColor backColor() const override { return m_backColor; }
    void setBackColor(const QColor& colour) override;
    void setBackgroundPicture(const QPixmap& picture) override;
    QSize clientSize() const override;
    bool backgroundHidden() const override { return isMinimized(); }

    // True once the reinstall manager was started from the menu: the exit asks no backup question.
    bool m_bNoExitBackup = false;

    // Runs an item's click as the menu does (tests and the toolbar go through here).
    void runItem(const QString& name);
    // Enables the items that have an action, and shows DB경로변경 only for the special company.
    void refreshItems();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend void ShowMainWindow();
    // The button of the active child window whose letter is that key, when the focus is in it.
    QAbstractButton* childButtonFor(const QKeySequence& key) const;
    void Form_Load();
    void buildMenu();
    void buildToolbar();
    void buildStatusBar();
    void refreshClock();
    void onResize();
    void Form_Unload();
    void Form_Terminate();

    QMdiArea* m_mdi = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QLabel* pnlUserName = nullptr;
    QLabel* m_panels[4] = {};
    QTimer* m_clock = nullptr;
    QMap<QString, QAction*> m_items;          // menu items by name
    QList<QAction*> m_toolButtons;            // toolbar buttons 1..17
    QMap<int, QString> m_toolItem;            // toolbar index -> menu item it runs
    QColor m_backColor;
    bool m_bLoaded = false;
    bool m_bTerminated = false;
};

// What a menu or toolbar item of the main window does, by the item's name ("mnuBasic_Staff").
// The parts of the program that build the windows register their openers; an item without one is
// disabled. Registering again replaces the action; an empty function disables the item again.
using MainMenuAction = std::function<void(frmMain& form)>;
void SetMainMenuAction(const QString& itemName, MainMenuAction action);
bool HasMainMenuAction(const QString& itemName);

// The main window of the run, null before it was created or after the exit.
frmMain* MainForm();
// Makes the shared window helpers create this frmMain when they need the main window.
void RegisterMainWindow();
// After a successful login: runs the main window's load (creating it when needed) and shows it
// maximised.
void ShowMainWindow();

// Text of the window caption: maker, program, version and the maker's web address.
QString MainWindowCaption();
// Whether the company of the logged-in user is the one whose windows offer more.
bool IsSpecialBizNo(const QString& bizNo);
// The look of the company panel: flat, light blue, white bold 굴림 16.
void StyleUserPanel(QLabel* panel);

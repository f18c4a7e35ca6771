#include "shell/frmMain.h"
#include "controls/PendingInput.h"
#include <QMetaObject>
#include "shell/ShellText.h"
#include "core/db/modDBPatch.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "core/text/modDate2.h"
#include "core/ui/modFrmCtrl.h"
#include "platform/os/Clock.h"
#include "shell/MainWindowPlacement.h"
#include "shell/ShellImages.h"
#include "shell/modCompileEnv.h"
#include "shell/modBackUp.h"
#include "shell/modSession.h"
#include "shell/modSupport.h"
#include "shell/modRegedit.h"
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShortcutEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <map>

namespace {
using kw::shell::S;

std::map<QString, MainMenuAction>& menuActions()
{
    static std::map<QString, MainMenuAction> table;
    return table;
}

// The version resource of the program.
const char* kMaker = "키웬";
const int kVersionMajor = 1;
const int kVersionMinor = 45;
const int kVersionRevision = 410;
// The business number of the one company whose windows offer more (the per-company features).
const char* kSpecialBizNo = "000-00-00000";

struct Item {
    const char* name;
    const char* caption;   // "-" a separator line
    const char* shortcut;  // "" none
};
struct Menu {
    const char* name;
    const char* caption;
    bool command;          // a command on the menu bar itself
    std::vector<Item> items;
};

const std::vector<Menu>& menuTable()
{
    static const std::vector<Menu> table = {
        {"mnuFile", " 파일(&F)", false,
         {{"mnuFile_BackUp", "데이터 백업 및 서버보관 (&B)", ""},
          {"mnuFile_Restore", "데이터 가져오기 (&R)", ""},
          {"mnuFile_DBAS", "데이터 A/S접수 (&A)", ""},
          {"mnuFile_Delte", "데이터 삭제 초기화 (&D)", ""},
          {"mnuFile_Bar1", "-", ""},
          {"mnuFile_Exit", "종료 (&X)", ""}}},
        {"mnuBasic", " 기초등록(&I)", false,
         {{"mnuBasic_Station", "부  서  등  록 (&S)", ""},
          {"mnuBasic_Promotion", "직  위  등  록 (&P)", ""},
          {"mnuBasic_Bar5", "-", ""},
          {"mnuBasic_Gubun", "사원구분등록 (&G)", ""},
          {"mnuBasic_Staff", "사  원  관  리 (&F)", ""},
          {"mnuBasic_Bar10", "-", ""},
          {"mnuBasic_Gejung", "계  정  등  록 (&J)", ""},
          {"mnuBasic_Bar20", "-", ""},
          {"mnuBasic_Option", "사용자등록/환경설정 (&O)", ""}}},
        {"mnuPays", " 급여현황(&P)", false,
         {{"mnuPays_InComeTax", "소 득  세 액 표(&I) ", ""},
          {"mnuPaysBar10", "-", ""},
          {"mnuPays_Count", "급  여  계  산 (&C)", ""},
          {"mnuPays_List", "급  여  내  역 (&L)", ""},
          {"mnuPays_List3", "급  여  대  장", ""},
          {"mnuPaysBar20", "-", ""},
          {"mnuPays_Total", "급여집계현황 (&T) ", ""},
          {"mnuPaysBar30", "-", ""},
          {"mnuPays_List2", "직원별/월별 급여내역", ""},
          {"mnuGraph", "급여분석 그래프", ""}}},
        {"mnuETCRoot", " 보조관리(&T)", false,
         {{"mnuSchedule", "스케쥴 관리 (&P) ", ""},
          {"mnuCashbook", "현금 출납장 (&M)", ""},
          {"mnuSMS", "문 자 전 송  (&S)", ""}}},
        {"mnuRegister", " 관리도구(&E)", false,
         {{"mnuRegister_NetWorkOption", "네트워크설정", ""},
          {"mnuRegister_Usb", "DB경로변경", ""},
          {"mnuRegister_Bar4", "-", ""},
          {"mnuRegister_Update", "최신버전 업데이트", ""}}},
        {"mnuSupport", " 원격지원(&R)", true, {}},
        {"mnuHelpDesk", " 헬프데스크(&H)", false,
         {{"mnuHelpDeskSub", "헬프데스크 실행", "F1"},
          {"mnuHelpDesk_AS", "A/S센터", ""}}},
        {"mnuExit", "  종료(&X)", true, {}},
    };
    return table;
}

struct ToolButton {
    int index;
    const char* caption;   // nullptr: a separator
    const char* picture;
    const char* item;      // the menu item whose click it runs
};
const std::vector<ToolButton>& toolTable()
{
    static const std::vector<ToolButton> table = {
        {1, "사원관리", "사원관리", "mnuBasic_Staff"},   {2, nullptr, nullptr, nullptr},
        {3, "부서관리", "부서관리", "mnuBasic_Station"}, {4, "직위관리", "직위관리", "mnuBasic_Promotion"},
        {5, "계정관리", "계정관리", "mnuBasic_Gejung"},  {6, nullptr, nullptr, nullptr},
        {7, "급여계산", "급여계산", "mnuPays_Count"},    {8, "급여내역", "급여내역", "mnuPays_List"},
        {9, "급여상세", "급여상세", "mnuPays_List2"},    {10, nullptr, nullptr, nullptr},
        {11, "스케쥴", "스케줄", "mnuSchedule"},         {12, "현금출납", "현금출납", "mnuCashbook"},
        {13, "문자전송", "문자전송", "mnuSMS"},          {14, nullptr, nullptr, nullptr},
        {15, "백업", "자료백업", "mnuFile_BackUp"},      {16, nullptr, nullptr, nullptr},
        {17, "종료", "종료", "mnuExit"},
    };
    return table;
}

// Items the main window carries out itself.
bool isBuiltIn(const QString& name) { return name == QLatin1String("mnuFile_Exit") || name == QLatin1String("mnuExit"); }
} // namespace

QString MainWindowCaption()
{
    QString caption = S(kMaker) + QStringLiteral("  KW급여관리") + QStringLiteral(" Ver.") + QString::number(kVersionMajor) +
           u'.' + QString::number(kVersionMinor) + u'.' + QString::number(kVersionRevision);
    // The maker's address comes from config.ini only; without one the caption names none.
    const QString web = MakerWebAddress();
    if (!web.isEmpty()) caption += QStringLiteral("           홈페이지 - ") + web;
    return caption;
}

bool IsSpecialBizNo(const QString& bizNo) { return bizNo == S(kSpecialBizNo); }

void StyleUserPanel(QLabel* panel)
{
    // A flat panel: no border, light blue back, white bold 굴림 16.
    QFont font(QStringLiteral("굴림"));
    font.setBold(true);
    font.setPointSize(16);
    panel->setFont(font);
    panel->setFrameStyle(QFrame::NoFrame);
    panel->setStyleSheet(QStringLiteral("QLabel { background: rgb(155, 196, 250); color: rgb(255, 255, 255);"
                                        " border: none; }"));
}

void SetMainMenuAction(const QString& itemName, MainMenuAction action)
{
    if (action) menuActions()[itemName] = std::move(action);
    else menuActions().erase(itemName);
    if (frmMain* form = MainForm()) form->refreshItems();
}

bool HasMainMenuAction(const QString& itemName) { return menuActions().count(itemName) != 0; }

frmMain* MainForm() { return qobject_cast<frmMain*>(kw::ui::MainWindow()); }

void RegisterMainWindow()
{
    kw::ui::setMainWindowFactory([]() -> kw::ui::MainWindowBase* {
        auto* form = new frmMain;
        form->setAttribute(Qt::WA_DeleteOnClose);
        return form;
    });
}

frmMain::frmMain(QWidget* parent) : kw::ui::MainWindowBase(parent)
{
    setWindowIcon(kw::shell::programIcon());
    resize(13455 / 15, 8535 / 15);

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("MDIClient"));
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->viewport()->installEventFilter(this);
    setCentralWidget(m_mdi);

    buildMenu();
    buildToolbar();
    buildStatusBar();
    refreshItems();
    // A child window's button letters (수정 &E) and the menu's (관리도구(&E)) meet in one window:
    // the shortcuts they raise are looked at before they arrive.
    qApp->installEventFilter(this);
}

frmMain::~frmMain() = default;

QAbstractButton* frmMain::childButtonFor(const QKeySequence& key) const
{
    QMdiSubWindow* sub = m_mdi->activeSubWindow();
    QWidget* child = sub ? sub->widget() : nullptr;
    QWidget* focus = QApplication::focusWidget();
    if (!child || !focus || !(focus == sub || sub->isAncestorOf(focus))) return nullptr;
    for (QAbstractButton* b : child->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(child) && b->isEnabled() && !b->text().isEmpty() && QKeySequence::mnemonic(b->text()) == key)
            return b;
    return nullptr;
}

void frmMain::buildMenu()
{
    QMenuBar* bar = menuBar();
    for (const Menu& m : menuTable()) {
        const QString name = QString::fromLatin1(m.name);
        if (m.command) {
            auto* a = bar->addAction(S(m.caption));
            a->setObjectName(name);
            connect(a, &QAction::triggered, this, [this, name] { runItem(name); });
            m_items.insert(name, a);
            continue;
        }
        QMenu* menu = bar->addMenu(S(m.caption));
        menu->setObjectName(name);
        for (const Item& it : m.items) {
            const QString itemName = QString::fromLatin1(it.name);
            QAction* a = QString::fromUtf8(it.caption) == QLatin1String("-") ? menu->addSeparator() : menu->addAction(S(it.caption));
            a->setObjectName(itemName);
            if (*it.shortcut) {
                a->setShortcut(QKeySequence(QString::fromLatin1(it.shortcut)));
                a->setShortcutContext(Qt::ApplicationShortcut);
            }
            if (!a->isSeparator()) connect(a, &QAction::triggered, this, [this, itemName] { runItem(itemName); });
            m_items.insert(itemName, a);
        }
    }
}

void frmMain::buildToolbar()
{
    Toolbar1 = addToolBar(QStringLiteral("Toolbar1"));
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Toolbar1->setIconSize(QSize(24, 24));
    Toolbar1->setContextMenuPolicy(Qt::PreventContextMenu);
    for (const ToolButton& b : toolTable()) {
        QAction* a;
        if (!b.caption) {
            a = Toolbar1->addSeparator();
        } else {
            a = Toolbar1->addAction(S(b.caption));
            const QString item = QString::fromLatin1(b.item);
            m_toolItem.insert(b.index, item);
            connect(a, &QAction::triggered, this, [this, item] { runItem(item); });
        }
        a->setObjectName(QStringLiteral("Toolbar1_Button%1").arg(b.index));
        m_toolButtons.append(a);
    }
    auto* spacer = new QWidget(Toolbar1);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    Toolbar1->addWidget(spacer);
    pnlUserName = new QLabel(Toolbar1);
    pnlUserName->setObjectName(QStringLiteral("pnlUserName"));
    pnlUserName->setFixedSize(3300 / 15, 540 / 15);
    pnlUserName->setAlignment(Qt::AlignCenter);
    pnlUserName->setTextFormat(Qt::PlainText);
    Toolbar1->addWidget(pnlUserName);
}

void frmMain::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(true);
    const int widths[] = {100, 60, 90, 0};
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(bar);
        l->setObjectName(QStringLiteral("StatusBar1_Panel%1").arg(i + 1));
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setAlignment(Qt::AlignCenter);
        if (widths[i]) l->setMinimumWidth(widths[i]);
        else l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        bar->addWidget(l, widths[i] ? 0 : 1);
        m_panels[i] = l;
    }
    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, [this] { refreshClock(); });
    m_clock->start();
    refreshClock();
}

void frmMain::refreshClock()
{
    // The date and time panels follow the clock, as a status bar's date and time panels do.
    const QDateTime now = kw::os::now();
    const QLocale korean(QLocale::Korean, QLocale::SouthKorea);
    m_panels[0]->setText(now.date().toString(QStringLiteral("yyyy-MM-dd")));
    m_panels[2]->setText(korean.toString(now.time(), QStringLiteral("AP h:mm")));
}

void frmMain::refreshItems()
{
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it) {
        if (it.value()->isSeparator()) continue;
        it.value()->setEnabled(isBuiltIn(it.key()) || HasMainMenuAction(it.key()));
    }
    for (auto it = m_toolItem.cbegin(); it != m_toolItem.cend(); ++it) {
        QAction* button = m_toolButtons.value(it.key() - 1);
        if (button) button->setEnabled(isBuiltIn(it.value()) || HasMainMenuAction(it.value()));
    }
    if (QAction* usb = m_items.value(QStringLiteral("mnuRegister_Usb"))) usb->setVisible(IsSpecialBizNo(g_sBizNo));
}

QAction* frmMain::menuItem(const QString& name) const { return m_items.value(name); }

QAction* frmMain::toolbarButton(int index) const { return m_toolButtons.value(index - 1); }

QIcon frmMain::imageListIcon(const QString& key) const
{
    if (!hasImageListKey(key)) return QIcon();
    QIcon icon;
    for (int s : {16, 24, 32}) icon.addPixmap(kw::shell::shellPicture(key, s));
    return icon;
}

bool frmMain::hasImageListKey(const QString& key) const { return kw::shell::buttonPictureKeys().contains(key); }

QIcon frmMain::toolbarPicture(const QString& key) const
{
    if (!kw::shell::toolbarPictureKeys().contains(key)) return QIcon();
    QIcon icon;
    for (int s : {24, 32}) icon.addPixmap(kw::shell::shellPicture(key, s));
    return icon;
}

void frmMain::runItem(const QString& name)
{
    if (isBuiltIn(name)) {
        close();
        return;
    }
    const auto it = menuActions().find(name);
    if (it == menuActions().end()) return;
    const MainMenuAction action = it->second;   // the action may replace itself while it runs
    action(*this);
}

void frmMain::setBackColor(const QColor& colour)
{
    m_backColor = colour;
    m_mdi->setBackground(colour);
}

void frmMain::setBackgroundPicture(const QPixmap& picture) { m_mdi->setBackground(QBrush(picture)); }

QSize frmMain::clientSize() const { return m_mdi->viewport()->size(); }

void frmMain::Form_Load()
{
    m_bLoaded = true;
    setWindowTitle(MainWindowCaption());

    m_panels[1]->setText(GetWeekdayName(kw::os::today(), true));
    m_panels[3]->setText(QStringLiteral("DB Name: ") + g_sDBPath);

    // The label shows the text as it stands, so an ampersand in the name shows as itself.
    pnlUserName->setText(g_sCompanyName);
    StyleUserPanel(pnlUserName);

    LoadMainBG(*this);

    for (const ToolButton& b : toolTable())
        if (b.caption) m_toolButtons[b.index - 1]->setIcon(toolbarPicture(S(b.picture)));

    refreshItems();

    // Statutory pay accounts with an empty remark get their standard one; a failing statement shows
    // its message and the next one still runs.
    FillStatutoryRemarks(true);

    // Maximised at start; restoring it comes back to the remembered size, or a sane one on the screen.
    setGeometry(RestoredMainGeometry());
    showMaximized();
    raise();
    activateWindow();
    onResize();
    runItem(QStringLiteral("mnuBasic_Staff"));
}

void frmMain::onResize()
{
    // The company panel stays at the toolbar's right edge through the toolbar's layout.
    ReDrawMainBG(*this);
}

void frmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    onResize();
}

void frmMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) onResize();
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_mdi->viewport() && event->type() == QEvent::Resize) onResize();
    // While a child window is active its own button keys win: a letter that both a button of the
    // child window and the menu bar carry presses the button instead of opening the menu.
    if (event->type() == QEvent::Shortcut && static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
        if (QAbstractButton* b = childButtonFor(static_cast<QShortcutEvent*>(event)->key())) {
            b->animateClick();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::closeEvent(QCloseEvent* event)
{
    if (m_bTerminated) {
        event->accept();
        return;
    }
    // Typed work is not dropped by quitting: a window holding entries not saved asks first (as its own
    // close box does), and its 아니요 keeps the program open.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == this || w->metaObject()->indexOfMethod("QueryUnload()") < 0) continue;
        bool mayGo = true;
        QMetaObject::invokeMethod(w, "QueryUnload", Qt::DirectConnection, Q_RETURN_ARG(bool, mayGo));
        if (!mayGo) {
            event->ignore();
            return;
        }
    }
    // A cell or box still being typed in a child window goes into the data now, with its rules, so
    // that the exit backup taken from the question below holds it too.
    if (!kw::controls::EndPendingInput(this)) {
        event->ignore();
        return;
    }
    // The exit backup question, unless the reinstall manager was started; a cancel keeps the program open.
    if (!m_bNoExitBackup && !ExecBackUpAuto(QString(), g_sDBPath + QLatin1Char('/'))) {
        event->ignore();
        return;
    }
    Form_Unload();
    Form_Terminate();
    event->accept();
}

void frmMain::Form_Unload()
{
    // Every other window closes, with its own close handling.
    RememberMainGeometry(normalGeometry());
    UnloadFormsExcept(objectName());
    ReleaseMainBG();
    RegBackUP();
}

void frmMain::Form_Terminate()
{
    m_bTerminated = true;
    m_clock->stop();
    DestroyApp();
    EndProgram(0);
}

void ShowMainWindow()
{
    frmMain* form = MainForm();
    if (!form) {
        form = new frmMain;
        form->setAttribute(Qt::WA_DeleteOnClose);
    }
    if (form->m_bLoaded) {
        form->activateWindow();
        return;
    }
    form->Form_Load();
}

/*
 * Sets up and tears down a test's world: a temporary program folder with copies of the database
 * templates, environment and folder settings that point there, a scripted message-box handler, a
 * fixed clock, and a non-answering secret store and fake network browser. The constructor installs
 * callbacks that capture this, so the destructor first closes the databases, then clears those
 * callbacks and the settings. ScriptedMessageBoxes records each box it is asked about and gives
 * out queued answers in order.
 */
#include "TestEnv.h"
#include "FakeNetworkBrowser.h"
#include "FakeSecretStore.h"
#include "core/db/modMDB_Func.h"
#include "core/db/modTaxDB.h"
#include "core/AppState.h"
#include "core/modGlobal.h"
#include "platform/os/Clock.h"
#include "platform/os/ProgramFolder.h"
#include "platform/settings/Registry.h"
#include <QDir>
#include <QFile>

int ScriptedMessageBoxes::answer(const kw::ui::MsgBoxRequest& r)
{
    // Recorded before answering, so shown() also lists boxes that got their default answer.
    m_shown.append({r.text, r.title, r.buttons, r.icon, r.defaultButton});
    if (!m_answers.empty()) {
        const int a = m_answers.front();
        m_answers.pop_front();
        return a;
    }
    // Queue empty: the answer defaultAnswer gives for this request.
    return kw::ui::defaultAnswer(r);
}

QString TestEnv::templateFolder()
{
    const QString d = qEnvironmentVariable("KW_DATA_DIR");
    // The environment variable wins over the folder compiled in.
    return d.isEmpty() ? QStringLiteral(KW_BUILD_DIR "/data") : d;
}

QString TestEnv::sourceFolder()
{
    const QString d = qEnvironmentVariable("KW_SOURCE_DIR");
    return d.isEmpty() ? QStringLiteral(KW_SOURCE_DIR_DEFAULT) : d;
}

TestEnv::TestEnv(bool openDatabases)
{
    const QString root = m_dir.path();
    const QString prog = root + "/program";
    for (const char* sub : {"DBS", "log", "FormIni", "ExpExcel", "Image"}) QDir().mkpath(prog + "/" + sub);
    QDir().mkpath(root + "/home");
    QDir().mkpath(root + "/config");
    for (const char* db : {"dbMain.mdb", "dbTaxList.mdb"}) {
        QFile::copy(templateFolder() + "/" + db, prog + "/DBS/" + db);
        // Owner read and write set on each copy so the test can write the database whatever the
        // template allowed.
        QFile(prog + "/DBS/" + db).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    qputenv("XDG_CONFIG_HOME", (root + "/config").toUtf8());
    kw::os::setProgramFolder(prog);
    kw::os::setProgramDrive(root + "/home");
    kw::settings::setRegistryFolder(root + "/config/KWSoft/registry");
    // Each test starts from the start-up state of the program.
    kw::resetAppState();
    g_sDBPath = prog + "/DBS";
    kw::ui::setDefaultTitle(g_sAppTitle);
    kw::ui::setMsgBoxHandler([this](const kw::ui::MsgBoxRequest& r) { return m_boxes.answer(r); });
    // The same time for every test until setNow or setToday changes it; the tick moves only
    // through advanceTickMs.
    m_now = QDateTime(QDate(2026, 12, 14), QTime(10, 0, 0));
    kw::os::setNowFunction([this] { return m_now; });
    kw::os::setTickFunction([this] { return m_tick; });
    // No desktop keyring in a test: the settings-file fallback unless a test installs a store.
    kw::secret::setSecretStore(std::make_shared<FakeSecretStore>(false));
    // No network either: browsing a real one would broadcast beyond this computer.
    kw::smb::setNetworkBrowser(std::make_shared<FakeNetworkBrowser>());
    if (openDatabases) {
        openMainDb();
        openTaxDb();
    }
}

TestEnv::~TestEnv()
{
    closeDatabases();
    kw::resetAppState();
    // Clears the handlers that capture this before the object is gone, and installs fresh fakes
    // rather than leaving none.
    kw::ui::setMsgBoxHandler({});
    kw::os::setNowFunction({});
    kw::os::setTickFunction({});
    kw::os::setProgramFolder(QString());
    kw::os::setProgramDrive(QString());
    kw::settings::setRegistryFolder(QString());
    kw::secret::setSecretStore(std::make_shared<FakeSecretStore>(false));
    kw::smb::setNetworkBrowser(std::make_shared<FakeNetworkBrowser>());
}

QString TestEnv::programFolder() const { return m_dir.path() + "/program"; }
QString TestEnv::dataFolder() const { return programFolder() + "/DBS"; }
QString TestEnv::homeFolder() const { return m_dir.path() + "/home"; }
QString TestEnv::configFolder() const { return m_dir.path() + "/config"; }
void TestEnv::setNow(const QDateTime& t) { m_now = t; }

bool TestEnv::openMainDb()
{
    return DBConnect(dataFolder() + "/dbMain.mdb", DBPassword(), false, 0, QString());
}

bool TestEnv::openTaxDb() { return DBTax_Open(); }

bool TestEnv::fillDiskAfterPages(long pages)
{
    // Without a main connection there is nothing to limit.
    if (!g_cnMain) return false;
    const long now = long(GetSQLValue(QStringLiteral("PRAGMA page_count")).toLongLong());
    return g_cnMain->execute(QStringLiteral("PRAGMA max_page_count = %1").arg(now + pages));
}

void TestEnv::closeDatabases()
{
    // Closes only the connections that are set, so it is harmless after a failed open or when only
    // one database was opened.
    if (g_cnTax) DBTax_Close();
    if (g_cnMain) DBTerminate();
}

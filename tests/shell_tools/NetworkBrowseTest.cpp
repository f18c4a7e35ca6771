// Browsing the Windows network: the tree of workgroups, servers and shares over a fake network,
// the share search of the network setup over it, and the shares of a real Samba server that the
// test starts on the loopback address. Nothing here sends a packet beyond the loopback address:
// listing workgroups broadcasts on a real network, so only the fake network is asked for them.
#include "FakeNetworkBrowser.h"
#include "ShellFixture.h"
#include "platform/netdrive/NetMounts.h"
#include "shell/FrmTool_NTSetup.h"
#include "shell/NetResource.h"
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <sched.h>
#include <unistd.h>

namespace {
using kw::smb::NetEntry;

class NetworkBrowseTest : public ShellTest {
protected:
    bool openDatabases() const override { return false; }
    void SetUp() override
    {
        ShellTest::SetUp();
        net = std::make_shared<FakeNetworkBrowser>();
        kw::smb::setNetworkBrowser(net);
    }
    void TearDown() override
    {
        kw::netdrive::setMountTableFile(QString());
        ShellTest::TearDown();
    }
    // A mount table holding these lines.
    void mountTable(const QString& lines)
    {
        QFile f(tmp.filePath("mounts"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(lines.toUtf8());
        f.close();
        kw::netdrive::setMountTableFile(f.fileName());
    }
    static QStringList names(NetResources& children)
    {
        QStringList out;
        for (const auto& c : children.items()) out << c->RemoteName();
        return out;
    }
    QString programShare() const { return QFileInfo(kw::os::programFolder()).fileName(); }

    QTemporaryDir tmp;
    std::shared_ptr<FakeNetworkBrowser> net;
};

TEST_F(NetworkBrowseTest, TheTreeHoldsWorkgroupsServersAndSharesEachListedOnFirstUse)
{
    net->groups = QStringList{"OFFICE", "HOME"};
    net->serversOf["OFFICE"] = {"SERVER1", "PC2"};
    net->sharesOf["SERVER1"] = {FakeNetworkBrowser::share("laser", true), FakeNetworkBrowser::share("pay"),
                                FakeNetworkBrowser::share("docs")};
    NetResource root;
    ASSERT_EQ(root.Children().Count(), 1);
    auto windows = root.Children().Item(1);
    EXPECT_EQ(windows->RemoteName(), U("Microsoft Windows 네트워크"));
    EXPECT_EQ(windows->ResourceTypeName(), "Network");
    EXPECT_TRUE(net->asked.isEmpty());   // nothing is asked before a level is opened

    EXPECT_EQ(names(windows->Children()), QStringList({"OFFICE", "HOME"}));
    auto office = windows->Children().Item("OFFICE");
    EXPECT_EQ(office->ResourceTypeName(), "Domain");
    EXPECT_EQ(names(office->Children()), QStringList({"\\\\SERVER1", "\\\\PC2"}));
    auto server = office->Children().Item(1);
    EXPECT_EQ(server->ShortName(), "SERVER1");
    EXPECT_EQ(server->ResourceTypeName(), "Server");

    // Disk shares first, then the print shares.
    EXPECT_EQ(names(server->Children()), QStringList({"\\\\SERVER1\\pay", "\\\\SERVER1\\docs", "\\\\SERVER1\\laser"}));
    auto pay = server->Children().Item(1), laser = server->Children().Item(3);
    EXPECT_EQ(pay->ResourceType(), 3);
    EXPECT_EQ(pay->ResourceTypeName(), "Share");
    EXPECT_EQ(pay->ShortName(), "pay");
    EXPECT_EQ(laser->ResourceType(), 255);
    EXPECT_EQ(laser->ResourceTypeName(), "Printer");
    EXPECT_EQ(server->Children().Item("\\\\SERVER1\\none"), nullptr);
    EXPECT_EQ(server->Children().Item(9), nullptr);

    // Listed once: later accesses keep the children.
    windows->Children();
    server->Children();
    EXPECT_EQ(net->asked, QStringList({"workgroups", "servers OFFICE", "shares SERVER1"}));
}

TEST_F(NetworkBrowseTest, ARefusedListingLeavesNoChildrenAndIsAskedAgain)
{
    NetResource server(NetResource::Server, "\\\\GONE", WindowsNetworkName());
    EXPECT_EQ(server.Children().Count(), 0);
    net->sharesOf["GONE"] = {FakeNetworkBrowser::share("pay")};   // the server answers now
    EXPECT_EQ(names(server.Children()), QStringList({"\\\\GONE\\pay"}));
    server.Children();
    EXPECT_EQ(net->asked, QStringList({"shares GONE", "shares GONE"}));
}

TEST_F(NetworkBrowseTest, SharesMountedHereStayInTheTreeBesideTheBrowseList)
{
    QDir().mkpath(tmp.filePath("mnt/pay"));
    QDir().mkpath(tmp.filePath("mnt/old"));
    mountTable("//server1/pay " + tmp.filePath("mnt/pay") + " cifs rw 0 0\n" + "//NAS/old " + tmp.filePath("mnt/old") +
               " smb3 rw 0 0\n" + "nas:/export/scans " + tmp.filePath("mnt/scans") + " nfs4 rw 0 0\n");

    // No browse service: the mounted shares alone, under WORKGROUP; NFS is a provider of its own.
    {
        NetResource root;
        EXPECT_EQ(names(root.Children()), QStringList({U("Microsoft Windows 네트워크"), "NFS"}));
        auto windows = root.Children().Item(1);
        EXPECT_EQ(names(windows->Children()), QStringList({"WORKGROUP"}));
        auto group = windows->Children().Item(1);
        EXPECT_EQ(names(group->Children()), QStringList({"\\\\server1", "\\\\NAS"}));
        auto share = group->Children().Item(1)->Children().Item(1);
        EXPECT_EQ(share->RemoteName(), "\\\\server1\\pay");
        EXPECT_EQ(share->LocalName(), tmp.filePath("mnt/pay"));
    }
    // With one: a browsed share that is mounted carries its mount point; a mounted one the list
    // lacks is added; the same server is listed once.
    net->groups = QStringList{"WORKGROUP"};
    net->serversOf["WORKGROUP"] = {"SERVER1"};
    net->sharesOf["SERVER1"] = {FakeNetworkBrowser::share("pay"), FakeNetworkBrowser::share("docs")};
    NetResource root;
    auto group = root.Children().Item(1)->Children().Item(1);
    EXPECT_EQ(names(group->Children()), QStringList({"\\\\SERVER1", "\\\\NAS"}));
    auto server1 = group->Children().Item(1);
    EXPECT_EQ(names(server1->Children()), QStringList({"\\\\SERVER1\\pay", "\\\\SERVER1\\docs"}));
    EXPECT_EQ(server1->Children().Item(1)->LocalName(), tmp.filePath("mnt/pay"));
    EXPECT_EQ(server1->Children().Item(2)->LocalName(), "");
    EXPECT_EQ(names(group->Children().Item(2)->Children()), QStringList({"\\\\NAS\\old"}));
}

TEST_F(NetworkBrowseTest, TheShareSearchFindsTheProgramShareOnTheBrowsedNetwork)
{
    const QString name = programShare();
    struct Case {
        const char* what;
        std::function<void(FakeNetworkBrowser&)> network;
        QString found;       // the path returned, "" when a box tells why
        const char* box;     // the start of that box
    } cases[] = {
        {"one server in the second workgroup",
         [&](FakeNetworkBrowser& n) {
             n.groups = QStringList{"HOME", "OFFICE"};
             n.serversOf["HOME"] = {"LAPTOP"};
             n.sharesOf["LAPTOP"] = {FakeNetworkBrowser::share("music")};
             n.serversOf["OFFICE"] = {"PC1", "SERVER1"};
             n.sharesOf["SERVER1"] = {FakeNetworkBrowser::share(name)};
         },
         "\\\\SERVER1\\" + name, ""},
        {"a share named only in another case",
         [&](FakeNetworkBrowser& n) {
             n.groups = QStringList{"OFFICE"};
             n.serversOf["OFFICE"] = {"SERVER1"};
             n.sharesOf["SERVER1"] = {FakeNetworkBrowser::share(name.toUpper())};
         },
         "", "네트워크상에서 서버를 찾을 수 없습니다."},
        {"a print share of that name",
         [&](FakeNetworkBrowser& n) {
             n.groups = QStringList{"OFFICE"};
             n.serversOf["OFFICE"] = {"SERVER1"};
             n.sharesOf["SERVER1"] = {FakeNetworkBrowser::share(name, true)};
         },
         "", "네트워크상에서 서버를 찾을 수 없습니다."},
        {"no browse service", [](FakeNetworkBrowser&) {}, "", "네트워크상에서 서버를 찾을 수 없습니다."},
        {"two servers, one of them not answering for its shares",
         [&](FakeNetworkBrowser& n) {
             n.groups = QStringList{"OFFICE", "BRANCH"};
             n.serversOf["OFFICE"] = {"DEAD", "SERVER1"};
             n.serversOf["BRANCH"] = {"SERVER2"};
             n.sharesOf["SERVER1"] = {FakeNetworkBrowser::share(name)};
             n.sharesOf["SERVER2"] = {FakeNetworkBrowser::share("x"), FakeNetworkBrowser::share(name)};
         },
         "", "네트워크상에 서버가 2개이상 존재합니다."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto n = std::make_shared<FakeNetworkBrowser>();
        c.network(*n);
        kw::smb::setNetworkBrowser(n);
        env->boxes().clear();
        FrmTool_NTSetup w;
        EXPECT_EQ(w.FindServerShare(name), c.found);
        if (*c.box) {
            ASSERT_EQ(env->boxes().count(), 1);
            EXPECT_TRUE(env->boxes().last().text.startsWith(U(c.box))) << env->boxes().last().text.toStdString();
        } else {
            EXPECT_EQ(env->boxes().count(), 0);
        }
    }
    EXPECT_TRUE(env->boxes().last().text.endsWith("\\\\SERVER1\\" + name + "\r\n\\\\SERVER2\\" + name));
}

TEST_F(NetworkBrowseTest, AShareBothBrowsedAndMountedIsFoundOnceAndMapped)
{
    const QString name = programShare();
    QDir().mkpath(tmp.filePath("mnt/pay/DBS"));
    mountTable("//SERVER1/" + name + " " + tmp.filePath("mnt/pay") + " cifs rw 0 0\n");
    net->groups = QStringList{"OFFICE"};
    net->serversOf["OFFICE"] = {"SERVER1"};
    net->sharesOf["SERVER1"] = {FakeNetworkBrowser::share(name)};

    FrmTool_NTSetup w;
    w.optCSType[1]->setChecked(true);
    w.btnSave_Click();
    EXPECT_EQ(setting(U("환경설정"), U("네트웍경로")), "\\\\SERVER1\\" + name);
    EXPECT_EQ(setting(U("환경설정"), U("네트웍드라이브")), "H:");
    EXPECT_EQ(kw::os::nativePath("H:\\DBS"), tmp.filePath("mnt/pay/DBS"));
}

// A Samba server of the test on 127.0.0.1 with a share of its own, and a client configuration that
// resolves names from hosts only and never broadcasts.
class LoopbackSamba {
public:
    // Empty when it runs; otherwise why it could not start.
    QString start(const QString& shareName)
    {
        if (geteuid() != 0) return "smbd needs to run as root here";
        const QString smbd = QStandardPaths::findExecutable("smbd", {"/usr/sbin", "/usr/local/sbin", "/sbin"});
        if (smbd.isEmpty()) return "smbd is not installed (Debian package samba)";
        if (!m_dir.isValid()) return "no temporary folder";
        {
            QTcpServer probe;   // a free port on the loopback address
            if (!probe.listen(QHostAddress::LocalHost)) return "no free port";
            port = probe.serverPort();
        }
        const QString d = m_dir.path();
        for (const char* sub : {"private", "lock", "state", "cache", "pid", "ncalrpc", "share", "log"})
            QDir().mkpath(d + "/" + sub);
        QDir().mkpath(d + "/share/DBS");
        // Names only from the hosts file and the system resolver, never NetBIOS broadcasts or WINS.
        const QString common = "  name resolve order = host\n  disable netbios = yes\n";
        write(d + "/smb.conf",
              "[global]\n  workgroup = TESTGROUP\n  netbios name = KWTEST\n  server string = test\n"
              "  interfaces = 127.0.0.1\n  bind interfaces only = yes\n  smb ports = " + QString::number(port) + "\n" + common +
              "  server min protocol = SMB2_02\n  server role = standalone server\n"
              "  private dir = " + d + "/private\n  lock directory = " + d + "/lock\n  state directory = " + d +
              "/state\n  cache directory = " + d + "/cache\n  pid directory = " + d + "/pid\n  ncalrpc dir = " + d +
              "/ncalrpc\n  log file = " + d + "/log/log.%m\n  passdb backend = tdbsam:" + d + "/private/passdb.tdb\n"
              "  map to guest = Bad User\n  restrict anonymous = 0\n  load printers = no\n  printcap name = /dev/null\n"
              "  disable spoolss = yes\n  include system krb5 conf = no\n"
              "[" + shareName + "]\n  path = " + d + "/share\n  comment = pay folder\n  guest ok = yes\n  read only = no\n"
              "[hidden$]\n  path = " + d + "/share\n  guest ok = yes\n");
        write(clientConf(), "[global]\n" + common + "  client min protocol = SMB2\n  client use kerberos = off\n  load printers = no\n");
        m_smbd.setProgram(smbd);
        m_smbd.setArguments({"--foreground", "--no-process-group", "--debug-stdout", "-d", "0", "-s", d + "/smb.conf"});
        m_smbd.setProcessChannelMode(QProcess::MergedChannels);
        // A session of its own: smbd ends its whole process group when it stops. And a host name of
        // its own, "localhost": smbd looks its host name up for every connection, and a machine's
        // name that is not in the hosts file would be asked of the DNS server beyond this computer.
        m_smbd.setChildProcessModifier([] {
            setsid();
            if (unshare(CLONE_NEWUTS) != 0 || sethostname("localhost", 9) != 0) _exit(noOwnHostName);
        });
        m_smbd.start();
        if (!m_smbd.waitForStarted(30000)) return "smbd did not start: " + m_smbd.errorString();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 60000) {
            // Waiting on the process is what tells QProcess that it ended.
            if (m_smbd.waitForFinished(100)) {
                if (m_smbd.exitStatus() == QProcess::NormalExit && m_smbd.exitCode() == noOwnHostName)
                    return "smbd cannot be given a host name of its own (no UTS namespace)";
                return "smbd ended at once: " + QString::fromLocal8Bit(m_smbd.readAll()).trimmed();
            }
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, port);
            if (s.waitForConnected(200)) return QString();
        }
        return "smbd does not listen on 127.0.0.1:" + QString::number(port);
    }
    ~LoopbackSamba()
    {
        if (m_smbd.state() != QProcess::NotRunning) {
            m_smbd.terminate();
            if (!m_smbd.waitForFinished(5000)) {
                m_smbd.kill();
                m_smbd.waitForFinished(2000);
            }
        }
        // smbd starts its RPC helpers as daemons of their own: end those that run on this configuration.
        for (int round = 0; round < 20; ++round) {
            const QList<pid_t> helpers = processesOf(m_dir.path() + "/smb.conf");
            if (helpers.isEmpty()) break;
            for (pid_t pid : helpers) ::kill(pid, round < 10 ? SIGTERM : SIGKILL);
            QThread::msleep(100);
        }
    }
    QString clientConf() const { return m_dir.path() + "/client.conf"; }
    quint16 port = 0;

private:
    static constexpr int noOwnHostName = 126;   // smbd's exit code when its host name could not be set
    // The running processes whose command line names this file.
    static QList<pid_t> processesOf(const QString& file)
    {
        QList<pid_t> out;
        for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
            bool number = false;
            const pid_t pid = pid_t(entry.toInt(&number));
            if (!number || pid == getpid()) continue;
            QFile cmd("/proc/" + entry + "/cmdline");
            QFile stat("/proc/" + entry + "/stat");
            if (!cmd.open(QIODevice::ReadOnly) || !stat.open(QIODevice::ReadOnly)) continue;
            const QByteArray state = stat.readAll();
            const qsizetype close = state.lastIndexOf(')');
            if (close < 0 || state.mid(close + 2, 1) == "Z") continue;   // already ended
            if (cmd.readAll().replace('\0', ' ').contains(file.toUtf8())) out << pid;
        }
        return out;
    }
    static void write(const QString& file, const QString& text)
    {
        QFile f(file);
        if (f.open(QIODevice::WriteOnly)) f.write(text.toUtf8());
    }
    QTemporaryDir m_dir;
    QProcess m_smbd;
};

// The fake network's workgroup and server lead to the real server on the loopback address.
class LoopbackNetwork : public FakeNetworkBrowser {
public:
    explicit LoopbackNetwork(std::shared_ptr<kw::smb::NetworkBrowser> smb) : m_smb(std::move(smb))
    {
        groups = QStringList{"WORKGROUP"};
        serversOf["WORKGROUP"] = {"127.0.0.1"};
    }
    kw::smb::NetListing shares(const QString& server) override { return m_smb->shares(server); }

private:
    std::shared_ptr<kw::smb::NetworkBrowser> m_smb;
};

TEST_F(NetworkBrowseTest, TheSharesOfANamedServerComeFromTheServer)
{
    LoopbackSamba samba;
    const QString why = samba.start(programShare());
    if (!why.isEmpty()) GTEST_SKIP() << "no Samba server for the test: " << why.toStdString();
    auto smb = kw::smb::makeSmbClientBrowser({samba.clientConf(), 10000, samba.port, false});

    const kw::smb::NetListing shares = smb->shares("127.0.0.1");
    ASSERT_TRUE(shares.has_value());
    ASSERT_EQ(shares->size(), 1);   // IPC$ and the hidden share are left out
    EXPECT_EQ(shares->at(0).name, programShare());
    EXPECT_EQ(shares->at(0).kind, NetEntry::Share);
    EXPECT_EQ(shares->at(0).comment, "pay folder");

    kw::smb::setNetworkBrowser(smb);
    NetResource server(NetResource::Server, "\\\\127.0.0.1", WindowsNetworkName());
    ASSERT_EQ(server.Children().Count(), 1);
    EXPECT_EQ(server.Children().Item(1)->RemoteName(), "\\\\127.0.0.1\\" + programShare());
    EXPECT_EQ(server.Children().Item(1)->Comment(), "pay folder");

    kw::smb::setNetworkBrowser(std::make_shared<LoopbackNetwork>(smb));
    FrmTool_NTSetup w;
    EXPECT_EQ(w.FindServerShare(programShare()), "\\\\127.0.0.1\\" + programShare());
    EXPECT_EQ(env->boxes().count(), 0);
}

TEST_F(NetworkBrowseTest, AServerThatIsGoneOrSilentEndsItsListingWithinTheTimeLimit)
{
    QTcpServer silent;   // takes the connection and never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    QTemporaryDir dir;
    const QString conf = dir.filePath("client.conf");
    {
        QFile f(conf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[global]\n  name resolve order = host\n  disable netbios = yes\n  client min protocol = SMB2\n  client use kerberos = off\n");
    }
    auto smb = kw::smb::makeSmbClientBrowser({conf, 1500, silent.serverPort(), false});
    // The listing ends: a silent server would hold it for good. The bound only tells an end from a
    // hang; how soon after the limit the call comes back is the machine's business.
    constexpr qint64 kHangGuardMs = 30000;
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(smb->shares("127.0.0.1").has_value());
    EXPECT_LT(t.elapsed(), kHangGuardMs);

    // The next listing waits for the given-up one within its own limit; with the port closed the
    // server is gone and the listing fails at once.
    silent.close();
    t.restart();
    EXPECT_FALSE(smb->shares("127.0.0.1").has_value());
    EXPECT_LT(t.elapsed(), kHangGuardMs);
    EXPECT_FALSE(smb->shares("").has_value());

    kw::smb::setNetworkBrowser(smb);
    NetResource server(NetResource::Server, "\\\\127.0.0.1", WindowsNetworkName());
    EXPECT_EQ(server.Children().Count(), 0);
}
} // namespace

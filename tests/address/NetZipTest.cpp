// HTTP client and unzip layers.
#include "AddressFixture.h"
#include "TestEnv.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ServerConfig.h"
#include "platform/settings/IniFile.h"
#include "platform/zip/ZipArchive.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kw::net;

TEST(HttpClient, GetsTextsAndFilesAndReportsFailures)
{
    // The server runs in its own thread, so the blocking calls below get their answers.
    TestHttpServer server;
    server.setFile("/hello.txt", "안녕 hello");
    QTemporaryDir dir;

    HttpResult r = httpGet(server.baseUrl() + "/hello.txt");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(QString::fromUtf8(r.body), QString("안녕 hello"));

    r = httpGet(server.baseUrl() + "/missing.txt");
    EXPECT_FALSE(r.ok);
    // An HTTP error keeps its status code. A connection failure reports status 0 instead, as the
    // next test shows.
    EXPECT_EQ(r.status, 404);

    // A download replaces the file; progress is reported.
    const QString target = dir.path() + "/a.bin";
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
    f.close();
    QByteArray big(300 * 1024, 'x');
    server.setFile("/big.bin", big);
    // lastSeen keeps the last byte count reported, so the final callback must report the whole 300
    // KiB body.
    qint64 lastSeen = 0;
    HttpOptions opt;
    opt.progress = [&](qint64 got, qint64) {
        lastSeen = got;
        // Returning true lets the download continue; the callback at 408 returns false to cancel.
        return true;
    };
    r = httpDownloadToFile(server.baseUrl() + "/big.bin", target, opt);
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(ReadFileBytes(target), big);
    EXPECT_EQ(lastSeen, big.size());

    // A failed download (404, cancelled by the progress callback) keeps the old file and leaves no part file.
    r = httpDownloadToFile(server.baseUrl() + "/missing.bin", target);
    // Without options no progress callback is given; the 404 alone fails the download.
    EXPECT_FALSE(r.ok);
    opt.progress = [](qint64, qint64) { return false; };
    server.setFile("/other.bin", QByteArray(200 * 1024, 'y'));
    r = httpDownloadToFile(server.baseUrl() + "/other.bin", target, opt);
    EXPECT_FALSE(r.ok);
    // The target still holds the previous successful download, so neither failure replaced
    // anything.
    EXPECT_EQ(ReadFileBytes(target), big);
    EXPECT_FALSE(QFile::exists(target + ".part"));
}

TEST(HttpClient, RefusesOtherSchemesAndUnreachableServers)
{
    // Schemes other than HTTP are refused before any connection is tried.
    EXPECT_FALSE(httpGet("file:///etc/hostname").ok);
    EXPECT_FALSE(httpGet("ftp://127.0.0.1/x").ok);
    quint16 freePort;
    {
        // The server is destroyed at the closing brace, leaving nothing listening on its port for
        // the request below.
        TestHttpServer s;
        freePort = s.port();
    }
    const HttpResult r = httpGet(QString("http://127.0.0.1:%1/x").arg(freePort));
    EXPECT_FALSE(r.ok);
    // Status 0 means no HTTP answer was received; the error text explains why.
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.error.isEmpty());
}

TEST(ServerConfig, WebServerAddressComesFromConfigIni)
{
    TestEnv env;
    // With no url key the address is empty.
    EXPECT_EQ(WebServerUrl(), "");
    const struct { const char* value; const char* url; } cases[] = {
        {"files.example.test", "https://files.example.test"},
        {"127.0.0.1:8080/", "https://127.0.0.1:8080"},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080"},
        {"https://files.example.test/", "https://files.example.test"},
    };
    for (const auto& c : cases) {
        kw::settings::IniWrite(configIniPath(), "webserver", "url", c.value);
        EXPECT_EQ(WebServerUrl(), c.url) << c.value;
    }
    // Joining does not double the slash between base and path.
    EXPECT_EQ(JoinUrl("http://h/", "/download/a.zip"), "http://h/download/a.zip");
}

TEST(ZipArchive, EntryNamesThatLeaveTheFolderAreUnsafe)
{
    // ".." is unsafe only as a whole path part ("a..b.mdb" passes). Backslashes count as
    // separators, and leading slashes and drive letters count as absolute paths. An empty name,
    // and "sub/.." that ends at the folder itself, are unsafe too.
    const struct { const char* name; bool safe; } cases[] = {
        {"dbPost_Seoul.mdb", true}, {"sub/dir/a.mdb", true}, {"./a.mdb", true}, {"a..b.mdb", true},
        {"../a.mdb", false},        {"sub/../../a.mdb", false}, {"..\\a.mdb", false}, {"/etc/passwd", false},
        {"\\abs.mdb", false},       {"C:\\x.mdb", false},      {"c:x.mdb", false},     {"", false},
        {"sub/..", false},
    };
    for (const auto& c : cases) EXPECT_EQ(kw::zip::IsSafeEntryName(c.name), c.safe) << c.name;
}

TEST(ZipArchive, ExtractsAllOrNothing)
{
    QTemporaryDir dir;
    const QString target = dir.path() + "/DBS";
    QDir().mkpath(target);
    const QString zip = dir.path() + "/a.zip";

    ASSERT_TRUE(WriteZip(zip, {{"one.mdb", "first"}, {"sub/two.mdb", "second"}}));
    QStringList written;
    QString error;
    // The last argument collects the files written: here both entries, including the one in a
    // subfolder.
    ASSERT_TRUE(kw::zip::ExtractAll(zip, target, &error, &written)) << error.toStdString();
    EXPECT_EQ(written.size(), 2);
    EXPECT_EQ(ReadFileBytes(target + "/one.mdb"), "first");
    EXPECT_EQ(ReadFileBytes(target + "/sub/two.mdb"), "second");

    // An unsafe name anywhere refuses the whole archive before anything is written.
    for (const char* bad : {"../evil.mdb", "/tmp/evil-abs.mdb", "sub/../../evil.mdb"}) {
        // The bad name follows a good entry. Refusal happens before any write, so one.mdb still
        // reads "first".
        ASSERT_TRUE(WriteZip(zip, {{"one.mdb", "replaced"}, {bad, "evil"}}));
        kw::zip::Failure failure = kw::zip::Failure::None;
        EXPECT_FALSE(kw::zip::ExtractAll(zip, target, &error, nullptr, {}, {}, &failure)) << bad;
        // Refused marks names that were rejected, as opposed to Archive for unreadable data below.
        EXPECT_EQ(failure, kw::zip::Failure::Refused) << error.toStdString();
        EXPECT_EQ(ReadFileBytes(target + "/one.mdb"), "first") << bad;
    }
    EXPECT_FALSE(QFile::exists(dir.path() + "/evil.mdb"));
    // The absolute entry was not written either.
    EXPECT_FALSE(QFile::exists("/tmp/evil-abs.mdb"));

    // Not a zip, and a zip whose data is damaged: the existing file stays as it was.
    QFile junk(zip);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("this is not a zip archive");
    junk.close();
    kw::zip::Failure failure = kw::zip::Failure::None;
    EXPECT_FALSE(kw::zip::ExtractAll(zip, target, &error, nullptr, {}, {}, &failure));
    // Bytes that are no archive at all report Archive.
    EXPECT_EQ(failure, kw::zip::Failure::Archive);

    const QByteArray payload = QByteArray("PAYLOAD-") + QByteArray(4000, 'p');
    // Stored without compression, so the payload bytes appear as they are in the file and indexOf
    // can find them.
    ASSERT_TRUE(WriteZip(zip, {{"new.mdb", "fresh"}, {"one.mdb", payload}}, /*store*/ true));
    QByteArray bytes = ReadFileBytes(zip);
    const qsizetype at = bytes.indexOf("PAYLOAD-");
    ASSERT_GT(at, 0);
    // The offset of 100 lands inside the 4000 'p' bytes, changing stored data but not the
    // archive's layout.
    bytes[at + 100] = 'Q';   // the stored data no longer matches its checksum
    QFile damaged(zip);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(bytes);
    damaged.close();
    EXPECT_FALSE(kw::zip::ExtractAll(zip, target, &error, nullptr, {}, {}, &failure));
    EXPECT_EQ(failure, kw::zip::Failure::Archive);
    EXPECT_EQ(ReadFileBytes(target + "/one.mdb"), "first");
    // new.mdb comes before the damaged entry but is not kept: all entries are installed or none.
    EXPECT_FALSE(QFile::exists(target + "/new.mdb"));
    EXPECT_EQ(QDir(target).entryList(QDir::Files), QStringList{"one.mdb"});   // no temporary files left
}

// Hostile archives: a folder entry named like a journal, an entry that unpacks far beyond its
// weight, a link planted under the temporary name, and a file that fails the caller's check.
TEST(ZipArchive, HostileArchivesAreRefused)
{
    QTemporaryDir dir;
    const QString target = dir.path() + "/DBS";
    QDir().mkpath(target);
    const QString zip = dir.path() + "/a.zip";
    QString error;
    ASSERT_TRUE(WriteZip(zip, {{"AA.mdb", "old"}}));
    // The initial install that the hostile cases below must not disturb.
    ASSERT_TRUE(kw::zip::ExtractAll(zip, target, &error, nullptr, {"AA.mdb"})) << error.toStdString();

    // A folder entry whose name looks like a journal file next to dbMain.mdb. The whole archive is
    // refused, no folder appears, and AA.mdb keeps "old".
    ASSERT_TRUE(WriteZip(zip, {{"AA.mdb", "new"}, {"dbMain.mdb-journal/", ""}}));
    EXPECT_FALSE(kw::zip::ExtractAll(zip, target, &error, nullptr, {"AA.mdb"}));
    EXPECT_FALSE(QFileInfo::exists(target + "/dbMain.mdb-journal"));
    EXPECT_EQ(ReadFileBytes(target + "/AA.mdb"), "old");

    ASSERT_TRUE(WriteZip(zip, {{"AA.mdb", QByteArray(64 * 1024 * 1024, '\0')}}));
    // 64 MiB of zeros packs to under 1 MiB, a ratio above 64, and ExtractAll refuses it as
    // Refused.
    EXPECT_LT(QFileInfo(zip).size(), 1024 * 1024);
    kw::zip::Failure failure = kw::zip::Failure::None;
    EXPECT_FALSE(kw::zip::ExtractAll(zip, target, &error, nullptr, {"AA.mdb"}, {}, &failure));
    EXPECT_EQ(failure, kw::zip::Failure::Refused) << error.toStdString();
    EXPECT_EQ(ReadFileBytes(target + "/AA.mdb"), "old");

    const QString outside = dir.path() + "/outside.txt";
    ASSERT_TRUE(WriteZip(zip, {{"AA.mdb", "newer"}}));
    // A symlink planted under the staging name. Extraction still succeeds, but without writing
    // through the link, so outside.txt is never created.
    ASSERT_TRUE(QFile::link(outside, target + "/AA.mdb.unzip-0"));
    ASSERT_TRUE(kw::zip::ExtractAll(zip, target, &error, nullptr, {"AA.mdb"})) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(outside));   // the link was not followed
    EXPECT_EQ(ReadFileBytes(target + "/AA.mdb"), "newer");

    ASSERT_TRUE(WriteZip(zip, {{"AA.mdb", "junk"}}));
    int checked = 0;
    EXPECT_FALSE(kw::zip::ExtractAll(zip, target, &error, nullptr, {"AA.mdb"},
                                     [&](const QString& staged, const QString&, QString* why) {
                                         // The check sees the staged file before it replaces
                                         // AA.mdb; it runs once for the one entry.
                                         ++checked;
                                         *why = "not a database";
                                         // Returning false rejects the staged file; the text put
                                         // into *why goes with the refusal.
                                         return ReadFileBytes(staged) != "junk";
                                     }));
    EXPECT_EQ(checked, 1);
    EXPECT_EQ(ReadFileBytes(target + "/AA.mdb"), "newer");
    // The rejected staged file is removed as well.
    EXPECT_EQ(QDir(target).entryList(QDir::Files), QStringList{"AA.mdb"});
}

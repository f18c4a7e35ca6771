/*
 * Builds test data for the address code. It makes up post rows per region, writes them into a
 * region database in the current or an older table layout, zips that database into an archive, and
 * serves files over HTTP from a local test server. RegionArchive chains MadeUpRows, WriteRegionDb
 * and WriteZip and returns the archive's bytes. TestHttpServer runs its own thread with a TCP
 * server that answers GET requests from a path-to-bytes map. Tests fill that map with setFile and
 * check the logged paths with requests(); the map and the log are shared with the test thread
 * under a mutex.
 */
#include "AddressFixture.h"
#include "platform/db/Connection.h"
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <zip.h>
#include "controls/address/modZipDB.h"

// Returns 300 rows for the region: 3 districts × 4 roads × 25 building numbers. Only the third
// district has an 읍면 and a 리, and building numbers 5, 7, 10 and 11 give the underground,
// mountain-lot and named-building cases.
QList<PostRow> MadeUpRows(int regionIndex)
{
    const QString sido = RegionNames().at(regionIndex);
    const QStringList districts = {"가람구", "나루구", "다온시 라온구"};
    const QStringList roads = {"가온로", "나래길", "누리대로", "솔·빛로"};
    const QStringList legalDongs = {"가온동", "나래동", "누리동", "솔빛동"};
    QList<PostRow> rows;
    for (int d = 0; d < districts.size(); ++d) {
        for (int r = 0; r < roads.size(); ++r) {
            for (int b = 1; b <= 25; ++b) {
                PostRow p;
                // Three consecutive values of b share a code, so postcodes repeat. Example: region
                // 0, d = 1, r = 2, b = 7 gives 10 followed by 100 + 20 + 2, i.e. 10122.
                p.post = QString::asprintf("%02d%03d", 10 + regionIndex, d * 100 + r * 10 + b / 3);
                p.sido = sido;
                p.sigungu = districts[d];
                p.adminDong = legalDongs[r].chopped(1) + "1동";   // 가온1동
                p.legalDong = legalDongs[r];
                p.eupMyeon = d == 2 ? "한빛읍" : "";
                p.ri = d == 2 ? "새터리" : "";
                p.mountain = b == 7 ? 1 : 0;
                p.lotMain = 100 + b;
                p.lotSub = b % 3;
                p.road = roads[r];
                p.underground = b == 5 ? 1 : 0;
                p.bldMain = b * 2;
                p.bldSub = b % 4 == 0 ? 1 : 0;
                p.building = b == 10 ? "해오름아파트" : b == 11 ? "별빛타워" : "";
                rows << p;
            }
        }
    }
    return rows;
}

namespace {
// Quotes a text for SQL by doubling its single quotes, e.g. a'b becomes 'a''b'.
QString q(const QString& s)
{
    return "'" + QString(s).replace("'", "''") + "'";
}
} // namespace

bool WriteRegionDb(const QString& path, const QList<PostRow>& rows, const QString& version)
{
    // The old file is removed first so that create starts from an empty database.
    QFile::remove(path);
    kw::db::Connection cn;
    if (!cn.create(path)) return false;
    // ok chains every step with &&, so after the first failure no further statement runs and false
    // is returned; the connection is still closed.
    bool ok = cn.execute(
        "CREATE TABLE Post (우편번호 TEXT COLLATE NOCASE, 시도 TEXT COLLATE NOCASE, 시군구 TEXT COLLATE NOCASE, "
        "행정동명 TEXT COLLATE NOCASE, 법정동명 TEXT COLLATE NOCASE, 읍면 TEXT COLLATE NOCASE, 리명 TEXT COLLATE NOCASE, "
        "산여부 INTEGER, 지번본번 INTEGER, 지번부번 INTEGER, 도로명 TEXT COLLATE NOCASE, 지하여부 INTEGER, "
        "건물번호본번 INTEGER, 건물번호부번 INTEGER, 다량배달처명 TEXT COLLATE NOCASE, 시군구용건물명 TEXT COLLATE NOCASE)");
    ok = ok && cn.execute("CREATE TABLE PostVer (ver TEXT)");
    ok = ok && cn.beginTrans();
    for (const PostRow& p : rows) {
        // The seven-string arg fills %1 to %7. Each later arg replaces the lowest placeholder
        // left, so the numbers and the last two texts land in %8 to %16 in column order.
        const QString sql =
            QString("INSERT INTO Post VALUES (%1,%2,%3,%4,%5,%6,%7,%8,%9,%10,%11,%12,%13,%14,%15,%16)")
                .arg(q(p.post), q(p.sido), q(p.sigungu), q(p.adminDong), q(p.legalDong), q(p.eupMyeon), q(p.ri))
                .arg(p.mountain)
                .arg(p.lotMain)
                .arg(p.lotSub)
                .arg(q(p.road))
                .arg(p.underground)
                .arg(p.bldMain)
                .arg(p.bldSub)
                .arg(q(p.bulk), q(p.building));
        ok = ok && cn.execute(sql);
    }
    // The version row is written only for a non-empty version; RegionArchive calls this function
    // without one.
    if (!version.isEmpty()) ok = ok && cn.execute("INSERT INTO PostVer (ver) VALUES (" + q(version) + ")");
    ok = ok && cn.commitTrans();
    cn.close();
    return ok;
}

bool WriteOldRegionDb(const QString& path, const QString& version)
{
    QFile::remove(path);
    kw::db::Connection cn;
    if (!cn.create(path)) return false;
    // This is the older layout: a single 읍면동 and a single 번지 column, with one row, written without
    // a transaction.
    bool ok = cn.execute("CREATE TABLE Post (우편번호 TEXT, 시도 TEXT, 시군구 TEXT, 읍면동 TEXT, 번지 TEXT)");
    ok = ok && cn.execute("INSERT INTO Post VALUES ('12345', '서울특별시', '가람구', '가온동', '1')");
    ok = ok && cn.execute("CREATE TABLE PostVer (ver TEXT)");
    if (!version.isEmpty()) ok = ok && cn.execute("INSERT INTO PostVer (ver) VALUES (" + q(version) + ")");
    cn.close();
    return ok;
}

QByteArray ReadFileBytes(const QString& path)
{
    QFile f(path);
    // Returns an empty array both for an unreadable file and for an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteZip(const QString& zipPath, const QList<QPair<QString, QByteArray>>& entries, bool store)
{
    int err = 0;
    // ZIP_TRUNCATE drops whatever an existing archive held.
    zip_t* za = zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!za) return false;
    for (const auto& e : entries) {
        // With a last argument of 0, libzip neither copies nor frees the buffer, and it reads the
        // data only at zip_close, so the entries' byte arrays must stay alive until then.
        zip_source_t* src = zip_source_buffer(za, e.second.constData(), zip_uint64_t(e.second.size()), 0);
        const zip_int64_t idx =
            zip_file_add(za, e.first.toUtf8().constData(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        // On success zip_file_add owns the source; on failure it does not, so the source is freed
        // here and zip_discard drops the archive without writing it.
        if (idx < 0) {
            zip_source_free(src);
            zip_discard(za);
            return false;
        }
        // store keeps the entry uncompressed.
        if (store) zip_set_file_compression(za, zip_uint64_t(idx), ZIP_CM_STORE, 0);
    }
    // The archive is written to disk only here; a failed write returns false.
    return zip_close(za) == 0;
}

// Any failed step returns an empty array. The zip holds one entry, <tag>.mdb, at its root, and
// both the database and the zip stay in workFolder.
QByteArray RegionArchive(int regionIndex, const QString& workFolder)
{
    const QString tag = RegionTags().at(regionIndex);
    const QString db = workFolder + "/" + tag + ".mdb";
    const QString zipPath = workFolder + "/" + tag + ".zip";
    if (!WriteRegionDb(db, MadeUpRows(regionIndex))) return {};
    if (!WriteZip(zipPath, {{tag + ".mdb", ReadFileBytes(db)}})) return {};
    return ReadFileBytes(zipPath);
}

// ---- HTTP server ----------------------------------------------------------------------------

TestHttpServer::TestHttpServer()
{
    // start() runs run() on the new thread. The constructor blocks until run() has started
    // listening and set m_port, so baseUrl is usable once construction ends.
    start();
    m_ready.acquire();
}

TestHttpServer::~TestHttpServer()
{
    // quit ends the event loop started in run(), and wait blocks until the thread has finished, so
    // the server is closed before the object goes.
    quit();
    wait();
}

QString TestHttpServer::baseUrl() const
{
    return QString("http://127.0.0.1:%1").arg(m_port);
}

void TestHttpServer::setFile(const QString& path, const QByteArray& body)
{
    QMutexLocker lock(&m_mutex);
    m_files[path] = body;
}

void TestHttpServer::removeFile(const QString& path)
{
    QMutexLocker lock(&m_mutex);
    m_files.remove(path);
}

QStringList TestHttpServer::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

bool TestHttpServer::lookup(const QString& path, QByteArray* body)
{
    QMutexLocker lock(&m_mutex);
    // Every looked-up path is logged, hits and misses alike. run() calls this only for GET
    // requests, so requests made with other methods never appear in requests().
    m_requests << path;
    auto it = m_files.constFind(path);
    if (it == m_files.constEnd()) return false;
    *body = *it;
    return true;
}

void TestHttpServer::run()
{
    QTcpServer server;
    // Port 0 lets the system pick a free port, which the next line reads back.
    server.listen(QHostAddress::LocalHost, 0);
    m_port = server.serverPort();
    QObject::connect(&server, &QTcpServer::newConnection, &server, [this, &server] {
        while (QTcpSocket* s = server.nextPendingConnection()) {
            QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                // Reads can arrive in pieces, so the bytes collect in the socket's request
                // property until the blank line that ends the headers. The answered flag keeps
                // later reads from replying again.
                QByteArray request = s->property("request").toByteArray() + s->readAll();
                s->setProperty("request", request);
                if (!request.contains("\r\n\r\n") || s->property("answered").toBool()) return;
                s->setProperty("answered", true);
                // The path is the second word of the request line: GET /a/b.zip HTTP/1.1 gives
                // /a/b.zip, with any query string included. A missing word gives an empty path,
                // which is answered with 404.
                const QList<QByteArray> first = request.left(request.indexOf("\r\n")).split(' ');
                const QString path = first.size() > 1 ? QString::fromUtf8(first[1]) : QString();
                QByteArray body;
                QByteArray head;
                if (first.value(0) == "GET" && lookup(path, &body)) {
                    head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n";
                } else {
                    body = "<html><body>Not Found</body></html>";
                    head = "HTTP/1.1 404 Not Found\r\nContent-Type: text/html\r\n";
                }
                // Content-Length and Connection: close tell the client where the body ends.
                // disconnectFromHost then closes the socket once the write is flushed, and the
                // disconnected signal deletes it.
                head += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
                s->write(head + body);
                s->disconnectFromHost();
            });
        }
    });
    m_ready.release();
    // The event loop runs on this thread until the destructor calls quit.
    exec();
}

#pragma once
// Fixtures of the address tests: made-up region address files, zip archives built from them, and
// a small HTTP server on 127.0.0.1 that serves files from memory.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPair>
#include <QSemaphore>
#include <QString>
#include <QThread>

// One row of table Post.
struct PostRow {
    QString post, sido, sigungu, adminDong, legalDong, eupMyeon, ri;
    int mountain = 0, lotMain = 0, lotSub = 0;
    QString road;
    int underground = 0, bldMain = 0, bldSub = 0;
    QString bulk, building;
};

// The made-up addresses of a region: 3 districts x 4 roads x 25 buildings = 300 records.
// Districts "가람구", "나루구" and "다온시 라온구" (the last one in 한빛읍, 새터리); roads "가온로",
// "나래길", "누리대로" and "솔·빛로"; building 10 is "해오름아파트", 11 "별빛타워"; building 5 is
// underground; parcel 7 is a mountain parcel; post codes start with 10 + region index.
QList<PostRow> MadeUpRows(int regionIndex);

// Writes an address file (SQLite) with tables Post and PostVer. version "" leaves PostVer empty.
bool WriteRegionDb(const QString& path, const QList<PostRow>& rows, const QString& version = "2024-01-01");
// An old-format file: PostVer as given and a Post table without the road-name columns.
bool WriteOldRegionDb(const QString& path, const QString& version);

QByteArray ReadFileBytes(const QString& path);
// Writes a zip archive of (entry name, content) pairs; store = no compression.
bool WriteZip(const QString& zipPath, const QList<QPair<QString, QByteArray>>& entries, bool store = false);
// The archive of a region as the server holds it: "<tag>.mdb" with the made-up addresses.
QByteArray RegionArchive(int regionIndex, const QString& workFolder);

// HTTP/1.1 server answering GET from a map of path -> body, 404 for anything else. Runs in its
// own thread, so it answers while the program's thread is blocked in a download.
class TestHttpServer : public QThread {
public:
    TestHttpServer();
    ~TestHttpServer() override;
    quint16 port() const { return m_port; }
    QString baseUrl() const;
    void setFile(const QString& path, const QByteArray& body);
    void removeFile(const QString& path);
    QStringList requests() const;

protected:
    void run() override;

private:
    friend class HttpConnection;
    bool lookup(const QString& path, QByteArray* body);
    mutable QMutex m_mutex;
    QMap<QString, QByteArray> m_files;
    QStringList m_requests;
    QSemaphore m_ready;
    quint16 m_port = 0;
};

// The files the program writes for the clerk (the settings store, a window's layout file, a printed
// PDF, an exported workbook, a text file), written as an ordinary user writes them: a file the user
// may not write is not written and keeps its bytes and permissions, a file reached through a chain of
// links is written at the end of the chain with every link kept, and a file that is replaced keeps
// its permissions. Each write runs in a child process as user 65534, since the tests run as root,
// who may write anything.
#include <gtest/gtest.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>
#include <tuple>
#include <grp.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include "ChildRun.h"
#include "PrintFixture.h"
#include "TestEnv.h"
#include "platform/excel/SpreadXlsx.h"
#include "platform/os/AtomicFile.h"
#include "platform/settings/IniFile.h"
#include "platform/settings/Registry.h"
#include "platform/settings/SettingsFailure.h"
#include "platform/spread/SpreadModel.h"

using namespace printtest;

namespace {

constexpr uid_t kClerk = 65534;
const QByteArray kOld = "[Config]\nold=1\n";

// How one kind of file is written: "" when written, else the failure as the clerk is told it.
struct Kind {
    const char* what;
    QString name;                                  // below the clerk's folder
    std::function<QString(const QString&)> write;  // runs in the child, as the clerk
    QByteArray written;                            // found in the file once written
    mode_t newMode;                                // a new file's permissions under umask 022
};

// The settings store and the layout files report through the settings' failure box.
QString settingsFailure(const std::function<bool()>& save)
{
    QString said;
    kw::settings::setSettingsFailureHandler([&said](const kw::settings::SettingsFailure& f) {
        said = f.file + QStringLiteral(" (") + f.reason + u')';
    });
    const bool saved = save();
    kw::settings::setSettingsFailureHandler({});
    return saved ? QString() : said.isEmpty() ? QStringLiteral("failed without a report") : said;
}

QList<Kind> kinds()
{
    return {
        {"settings store", QStringLiteral("registry/키웬공통.reg"),
         [](const QString& path) {
             kw::settings::setRegistryFolder(QFileInfo(path).absolutePath());
             return settingsFailure([] {
                 return kw::settings::SaveSetting(QStringLiteral("키웬공통"), QStringLiteral("MDAC_Check"),
                                                  QStringLiteral("CHECK_VALUE"), QStringLiteral("YES"));
             });
         },
         "CHECK_VALUE=YES", 0600},
        {"layout file", QStringLiteral("FormIni/frmStaff.ini"),
         [](const QString& path) {
             return settingsFailure([&] { return kw::settings::IniWrite(path, QStringLiteral("spList_ColsWidth"), QStringLiteral("1"), QStringLiteral("12.5")); });
         },
         "1=12.5", 0644},
        {"PDF", QStringLiteral("급여대장.pdf"),
         [](const QString& path) {
             kw::print::Printer p(kw::print::pdfPrinterName());
             p.setOutputFileName(path);
             if (!p.startDoc()) return p.lastError();
             p.drawText(1.0, 1.0, QStringLiteral("급여대장"));
             return p.endDoc() ? QString() : p.lastError();
         },
         "%PDF-", 0644},
        {"workbook", QStringLiteral("ExpExcel/Exp240517_093015.XLS"),
         [](const QString& path) {
             kw::spread::SpreadModel grid;
             buildPayList(grid, 3);
             QString error;
             return kw::excel::exportSheetXlsx(grid, path, QStringLiteral("Sheet1"), QString(), &error) ? QString() : error;
         },
         "xl/workbook.xml", 0644},
        {"text file", QStringLiteral("명세서.txt"),
         [](const QString& path) { return kw::os::writeWholeFile(path, QStringLiteral("[김철수]\t2024-03명세서\r\n").toUtf8()); },
         "2024-03", 0644},
    };
}

void own(const QString& path) { ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), kClerk, kClerk), 0) << path.toStdString(); }

void makeFile(const QString& path, mode_t mode)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kOld);
    f.close();
    own(path);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An access list as the system keeps it in a file's extended attribute (what setfacl writes): a
// version, then per entry its tag, its rights and the user or group it names.
constexpr const char* kAccessList = "system.posix_acl_access";
constexpr const char* kDefaultList = "system.posix_acl_default";
enum Tag : quint16 { Owner = 0x01, User = 0x02, OwnGroup = 0x04, Mask = 0x10, Other = 0x20 };
struct Entry {
    Tag tag;
    quint16 rights;
    quint32 id = 0xFFFFFFFF;
};

QByteArray accessList(std::initializer_list<Entry> entries)
{
    QByteArray list("\x02\0\0\0", 4);
    for (const Entry& e : entries) {
        const char bytes[8] = {char(e.tag), char(e.tag >> 8), char(e.rights), 0,
                               char(e.id), char(e.id >> 8), char(e.id >> 16), char(e.id >> 24)};
        list.append(bytes, 8);
    }
    return list;
}

// The list `name` of the file; empty when it has none.
QByteArray listOf(const QString& path, const char* name)
{
    char held[1024];
    const ssize_t n = ::getxattr(QFile::encodeName(path).constData(), name, held, sizeof held);
    return n > 0 ? QByteArray(held, int(n)) : QByteArray();
}

// Runs the write in a child as the clerk (umask 022); "SKIP:" and why when this process can't
// take on another user, else "OK:" or "FAILED:" and what the clerk was told.
QString writeAsClerk(const Kind& kind, const QString& path)
{
    const ChildRun run = runInChild([&](QByteArray& said) {
        if (::geteuid() != 0 || ::setgroups(0, nullptr) != 0 || ::setresgid(kClerk, kClerk, kClerk) != 0 ||
            ::setresuid(kClerk, kClerk, kClerk) != 0) {
            said = "SKIP:can't work as another user here";
            return 0;
        }
        ::umask(022);
        const QString why = kind.write(path);
        said = (why.isEmpty() ? QStringLiteral("OK:") : QStringLiteral("FAILED:") + why).toUtf8();
        return 0;
    }, 60);
    return run.ended ? QString::fromUtf8(run.said) : QStringLiteral("child ended by signal %1").arg(run.signal);
}

} // namespace

TEST(FileRights, EveryFileTheProgramWritesRespectsTheUsersRightsAndLinks)
{
    TestEnv env;
    TestPrinters none;   // the PDF printer only
    enum Situation { ReadOnly, LinkChain, LinkedFolder, FortyLinks, Replaced, New };
    const auto named = [](Situation s) {
        switch (s) {
        case ReadOnly: return "read-only file";
        case LinkChain: return "chain of two links";
        case LinkedFolder: return "relative link inside a linked folder";
        case FortyLinks: return "chain of forty links";
        case Replaced: return "writable file replaced";
        case New: return "new file";
        }
        return "";
    };
    for (const Kind& kind : kinds()) {
        for (const Situation situation : {ReadOnly, LinkChain, LinkedFolder, FortyLinks, Replaced, New}) {
            SCOPED_TRACE(std::string(kind.what) + " / " + named(situation));
            QTemporaryDir root;
            ASSERT_EQ(::chmod(QFile::encodeName(root.path()).constData(), 0755), 0);
            const QString clerkFolder = root.filePath(QStringLiteral("clerk"));
            QString path = clerkFolder + u'/' + kind.name;
            const QString folder = QFileInfo(path).absolutePath();
            const QString leaf = QFileInfo(path).fileName();
            ASSERT_TRUE(QDir().mkpath(folder));
            // The file the name stands for, at the end of the links; the links, each with its text.
            QString real = path;
            QList<QPair<QString, QString>> links;
            const auto link = [&](const QString& text, const QString& at) {
                ASSERT_TRUE(QFile::link(text, at)) << at.toStdString();
                links.append({at, text});
            };
            if (situation == LinkChain) {
                for (const char* sub : {"mid", "real"}) ASSERT_TRUE(QDir(folder).mkdir(QString::fromLatin1(sub)));
                real = folder + QStringLiteral("/real/") + leaf;
                link(QStringLiteral("../real/") + leaf, folder + QStringLiteral("/mid/link2"));
                link(QStringLiteral("mid/link2"), path);
            } else if (situation == LinkedFolder) {
                // "linked" is a link to store/in, and the name in it a link to "../kept/<name>": the
                // system goes up from store/in to store/kept, where the name's text would reach
                // "<folder>/kept", which is not there.
                ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/store/in")));
                ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/store/kept")));
                link(QStringLiteral("store/in"), folder + QStringLiteral("/linked"));
                path = folder + QStringLiteral("/linked/") + leaf;
                link(QStringLiteral("../kept/") + leaf, folder + QStringLiteral("/store/in/") + leaf);
                real = folder + QStringLiteral("/store/kept/") + leaf;
            } else if (situation == FortyLinks) {
                // As many links as the system follows for one name: the name, then 39 in "chain".
                ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("chain")));
                real = folder + QStringLiteral("/chain/") + leaf;
                link(QStringLiteral("chain/1"), path);
                for (int i = 1; i < 39; ++i) link(QString::number(i + 1), folder + QStringLiteral("/chain/%1").arg(i));
                link(leaf, folder + QStringLiteral("/chain/39"));
            }
            QDirIterator all(clerkFolder, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
            while (all.hasNext()) own(all.next());
            for (QString f = folder; f.startsWith(clerkFolder); f = QFileInfo(f).absolutePath()) own(f);
            const mode_t before = situation == ReadOnly ? 0444 : situation == Replaced ? 0604 : 0640;
            if (situation != New) makeFile(real, before);

            const QString said = writeAsClerk(kind, path);
            if (said.startsWith(QStringLiteral("SKIP:"))) GTEST_SKIP() << said.mid(5).toStdString();

            if (situation == ReadOnly) {
                // Not written: the clerk is told which file, and it keeps its bytes and rights.
                EXPECT_TRUE(said.startsWith(QStringLiteral("FAILED:")) && said.contains(path)) << said.toStdString();
                EXPECT_EQ(bytesOf(real), kOld);
                EXPECT_EQ(modeOf(real), before);
            } else {
                EXPECT_EQ(said.toStdString(), "OK:");
                EXPECT_TRUE(bytesOf(real).contains(kind.written)) << bytesOf(real).left(200).toStdString();
                EXPECT_EQ(modeOf(real), situation == New ? kind.newMode : before);
                struct stat st {};
                ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &st), 0);
                EXPECT_EQ(st.st_uid, kClerk);
            }
            // Every link stays a link with its text, and nothing else was written: no stray file
            // where a link's text would lead when read as a path, no temporary file left.
            for (const auto& [at, text] : links) {
                char held[4096] = {};
                const ssize_t n = ::readlink(QFile::encodeName(at).constData(), held, sizeof held);
                EXPECT_EQ(QByteArray(held, int(qMax<ssize_t>(n, 0))).toStdString(), QFile::encodeName(text).toStdString()) << at.toStdString();
            }
            QStringList files;
            QDirIterator written(clerkFolder, QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
            while (written.hasNext()) {
                const QString f = written.next();
                if (!QFileInfo(f).isSymLink()) files << f;
            }
            EXPECT_EQ(files, QStringList{real}) << files.join(u' ').toStdString();
        }
    }
    kw::settings::setRegistryFolder(QString());
}

// A file replaced by the clerk is open to nobody who could not read or write it before. Its access
// list is kept (a payslip of 0600 that one more user may read, whose list's mask shows in the group's
// bits; a 0640 file that one more user may write); a list the folder hands down to new files is no
// part of it; a group the clerk may not give the file (one the clerk is not in) loses its rights. The
// writer copied the permission bits, which gave the whole group what the list gave one user, lost
// the list, let the folder's list in and gave the group's rights to the clerk's own group.
TEST(FileRights, AReplacedFileIsOpenToNobodyWhoCouldNotReadOrWriteItBefore)
{
    TestEnv env;
    TestPrinters none;   // the PDF printer only
    struct Case {
        const char* what;
        mode_t mode;             // the file's permission bits before its list is given
        QByteArray list;         // its access list, or none
        QByteArray folderList;   // the list the folder hands down to new files, or none
        gid_t group;             // the file's group
        mode_t after;            // its permission bits once replaced
        gid_t groupAfter;
    };
    const Case cases[] = {
        {"0600 payslip one more user may read", 0600,
         accessList({{Owner, 6}, {User, 4, 1000}, {OwnGroup, 0}, {Mask, 4}, {Other, 0}}), {}, kClerk, 0640, kClerk},
        {"0640 file one more user may write", 0640,
         accessList({{Owner, 6}, {User, 6, 1000}, {OwnGroup, 4}, {Mask, 6}, {Other, 0}}), {}, kClerk, 0660, kClerk},
        {"0640 file in a folder that hands a list down", 0640, {},
         accessList({{Owner, 7}, {User, 7, 1000}, {OwnGroup, 5}, {Mask, 7}, {Other, 5}}), kClerk, 0640, kClerk},
        {"0640 file of a group the clerk is not in", 0640, {}, {}, 0, 0600, kClerk},
    };
    for (const Kind& kind : kinds()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.what) + " / " + c.what);
            QTemporaryDir root;
            ASSERT_EQ(::chmod(QFile::encodeName(root.path()).constData(), 0755), 0);
            const QString clerkFolder = root.filePath(QStringLiteral("clerk"));
            const QString path = clerkFolder + u'/' + kind.name;
            const QString folder = QFileInfo(path).absolutePath();
            ASSERT_TRUE(QDir().mkpath(folder));
            for (QString f = folder; f.startsWith(clerkFolder); f = QFileInfo(f).absolutePath()) own(f);
            makeFile(path, c.mode);
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), kClerk, c.group), 0);
            for (const auto& [name, list, at] : {std::tuple{kAccessList, c.list, path}, std::tuple{kDefaultList, c.folderList, folder}}) {
                if (list.isEmpty()) continue;
                if (::setxattr(QFile::encodeName(at).constData(), name, list.constData(), size_t(list.size()), 0) != 0) {
                    if (errno == EOPNOTSUPP) GTEST_SKIP() << "the temporary folder's file system keeps no access lists";
                    FAIL() << "setxattr: " << std::strerror(errno);
                }
            }
            const mode_t before = modeOf(path);

            const QString said = writeAsClerk(kind, path);
            if (said.startsWith(QStringLiteral("SKIP:"))) GTEST_SKIP() << said.mid(5).toStdString();
            EXPECT_EQ(said.toStdString(), "OK:");
            EXPECT_TRUE(bytesOf(path).contains(kind.written)) << bytesOf(path).left(200).toStdString();
            EXPECT_EQ(before, c.list.isEmpty() ? c.mode : c.after);
            EXPECT_EQ(modeOf(path), c.after);
            EXPECT_EQ(listOf(path, kAccessList).toHex().toStdString(), c.list.toHex().toStdString());
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
            EXPECT_EQ(st.st_uid, kClerk);
            EXPECT_EQ(st.st_gid, c.groupAfter);
        }
    }
    kw::settings::setRegistryFolder(QString());
}

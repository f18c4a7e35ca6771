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
#include <functional>
#include <grp.h>
#include <sys/stat.h>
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

// Every file and link below the folder whose name ends in ".part": a temporary file left behind.
QStringList partsBelow(const QString& folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        if (const QString f = it.next(); f.endsWith(QStringLiteral(".part"))) out << f;
    return out;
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
    enum Situation { ReadOnly, LinkChain, Replaced, New };
    for (const Kind& kind : kinds()) {
        for (const Situation situation : {ReadOnly, LinkChain, Replaced, New}) {
            SCOPED_TRACE(std::string(kind.what) + " / " +
                         (situation == ReadOnly ? "read-only file" : situation == LinkChain ? "chain of two links"
                          : situation == Replaced ? "writable file replaced" : "new file"));
            QTemporaryDir root;
            ASSERT_EQ(::chmod(QFile::encodeName(root.path()).constData(), 0755), 0);
            const QString clerkFolder = root.filePath(QStringLiteral("clerk"));
            const QString path = clerkFolder + u'/' + kind.name;
            const QString folder = QFileInfo(path).absolutePath();
            ASSERT_TRUE(QDir().mkpath(folder));
            for (QString f = folder; f.startsWith(clerkFolder); f = QFileInfo(f).absolutePath()) own(f);
            // The file the name stands for, at the end of the links in the chain case.
            QString real = path;
            if (situation == LinkChain) {
                for (const char* sub : {"mid", "real"}) {
                    ASSERT_TRUE(QDir(folder).mkdir(QString::fromLatin1(sub)));
                    own(folder + u'/' + QString::fromLatin1(sub));
                }
                real = folder + QStringLiteral("/real/") + QFileInfo(path).fileName();
                ASSERT_TRUE(QFile::link(QStringLiteral("../real/") + QFileInfo(path).fileName(), folder + QStringLiteral("/mid/link2")));
                ASSERT_TRUE(QFile::link(QStringLiteral("mid/link2"), path));
                own(folder + QStringLiteral("/mid/link2"));
                own(path);
            }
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
                EXPECT_EQ(said, QStringLiteral("OK:"));
                EXPECT_TRUE(bytesOf(real).contains(kind.written)) << bytesOf(real).left(200).toStdString();
                EXPECT_EQ(modeOf(real), situation == New ? kind.newMode : before);
                struct stat st {};
                ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &st), 0);
                EXPECT_EQ(st.st_uid, kClerk);
            }
            if (situation == LinkChain) {
                EXPECT_EQ(QFile::symLinkTarget(path).toStdString(), (folder + QStringLiteral("/mid/link2")).toStdString());
                EXPECT_EQ(QFile::symLinkTarget(folder + QStringLiteral("/mid/link2")).toStdString(), real.toStdString());
            }
            EXPECT_TRUE(partsBelow(clerkFolder).isEmpty()) << partsBelow(clerkFolder).join(u' ').toStdString();
        }
    }
    kw::settings::setRegistryFolder(QString());
}

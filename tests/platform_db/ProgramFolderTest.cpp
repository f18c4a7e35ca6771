// Filling the user's data folder from an installed program folder's templates.
#include "ChildRun.h"
#include "platform/os/ProgramFolder.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// What a template folder holds that is no plain file (a link to a named pipe, a link to /dev/zero, a
// named pipe) is no template: the start copies the rest and goes on at once, where the copy of a
// link to a pipe waited for a writer for good. Run in a child that an alarm ends.
TEST(ProgramFolder, OnlyPlainTemplatesAreCopiedAndNothingWaits)
{
    QTemporaryDir root;
    const QString program = root.filePath("prog");
    write(program + "/DBS/dbTaxList.mdb", "tax");
    write(program + "/FormIni/frmStaff.ini", "[a]\nb=1\n");
    ASSERT_EQ(::mkfifo(QFile::encodeName(root.filePath("pipe")).constData(), 0600), 0);
    for (const char* name : {"DBS/dbTaxList.mdb-journal", "FormIni/frmPay.ini", "config.ini"})
        ASSERT_TRUE(QFile::link(root.filePath("pipe"), program + "/" + name)) << name;
    ASSERT_TRUE(QFile::link("/dev/zero", program + "/DBS/dbTaxList.mdb-wal"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(program + "/DBS/dbTaxList.mdb-shm").constData(), 0600), 0);
    // Installed: nobody may write the program folder.
    for (const QString& folder : {program + "/DBS", program + "/FormIni", program})
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    const QByteArray xdg = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(root.filePath("xdg")));
    kw::os::setProgramFolder(program);
    const QString home = root.filePath("xdg/kwpay");
    EXPECT_EQ(kw::os::programDataFolder(), home);

    const ChildRun run = runInChild([](QByteArray&) { return kw::os::seedProgramDataFolder() ? 0 : 1; }, 10);
    kw::os::setProgramFolder(QString());
    qputenv("XDG_DATA_HOME", xdg);
    for (const QString& folder : {program, program + "/DBS", program + "/FormIni"}) ::chmod(QFile::encodeName(folder).constData(), 0755);

    ASSERT_TRUE(run.ended) << "the copy waited for good";
    EXPECT_EQ(run.exitCode, 0);
    QStringList made;
    for (const char* folder : {"DBS", "FormIni"})
        for (const QString& n : QDir(home + "/" + folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot))
            made << QString::fromLatin1(folder) + "/" + n;
    EXPECT_EQ(made, QStringList({"DBS/dbTaxList.mdb", "FormIni/frmStaff.ini"}));
    EXPECT_FALSE(QFileInfo::exists(home + "/config.ini"));
}

} // namespace

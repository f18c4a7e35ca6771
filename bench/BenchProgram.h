#pragma once
// The program a benchmark runs in: a temporary program folder with the build's empty databases, the
// program's folders and a registry of its own, both databases open; for the window benchmarks an
// offscreen application around it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include "core/db/modMDB_Func.h"
#include "core/db/modTaxDB.h"
#include "core/modGlobal.h"
#include "platform/os/ProgramFolder.h"
#include "platform/settings/Registry.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MsgBox.h"
#include <cstdio>

namespace kwbench {

// The program's fonts for the windows a benchmark draws, and its message boxes answered: a benchmark
// has nobody to answer a box, so each is printed and answered with OK. Call after the application is made.
inline void answerBoxesAndUseProgramFonts()
{
    kw::ui::installFontSubstitutes();
    kw::ui::setMsgBoxHandler([](const kw::ui::MsgBoxRequest& r) {
        std::fprintf(stderr, "box: %s\n", r.text.toUtf8().constData());
        return int(kw::ui::vbOK);
    });
}

// A program folder with the build's databases and the program's folders, opened as the start-up opens
// them (the main and the tax database); false when a database does not open.
inline bool openProgramFolder(const QString& prog)
{
    for (const char* dir : {"/DBS", "/FormIni", "/log", "/ExpExcel"}) QDir().mkpath(prog + QString::fromLatin1(dir));
    for (const char* db : {"dbMain.mdb", "dbTaxList.mdb"}) {
        const QString target = prog + QStringLiteral("/DBS/") + QString::fromLatin1(db);
        QFile::copy(QStringLiteral(KW_BENCH_DATA_DIR "/") + QString::fromLatin1(db), target);
        QFile(target).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    kw::os::setProgramFolder(prog);
    kw::settings::setRegistryFolder(prog + QStringLiteral("/reg"));
    g_sAppTitle = QString::fromUtf8(kAppTitleUtf8);
    g_sDBPath = prog + QStringLiteral("/DBS");
    return DBConnect(prog + QStringLiteral("/DBS/dbMain.mdb"), DBPassword(), false, 0, QString()) && DBTax_Open();
}

// Runs the registered benchmarks: setUp after the database is connected (seeding, opening the
// window), tearDown after the runs (closing it); then the database is closed and the folder removed.
inline int RunWindowBenchmarks(int argc, char** argv, const std::function<void()>& setUp,
                               const std::function<void()>& tearDown)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString prog = dir.path();
    openProgramFolder(prog);
    setUp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    tearDown();
    DBTax_Close();
    DBTerminate();
    return 0;
}

} // namespace kwbench

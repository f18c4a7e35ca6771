#pragma once
// The program a window benchmark runs in: an offscreen application, a temporary program folder with the
// build's empty main database, the layout and log folders and a registry of its own, and the main
// database connected for the benchmark's seeding and windows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "platform/os/ProgramFolder.h"
#include "platform/settings/Registry.h"

namespace kwbench {

// Runs the registered benchmarks: setUp after the database is connected (seeding, opening the
// window), tearDown after the runs (closing it); then the database is closed and the folder removed.
inline int RunWindowBenchmarks(int argc, char** argv, const std::function<void()>& setUp,
                               const std::function<void()>& tearDown)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString prog = dir.path();
    QDir().mkpath(prog + "/DBS");
    QDir().mkpath(prog + "/FormIni");
    QDir().mkpath(prog + "/log");
    QFile::copy(QStringLiteral(KW_BENCH_DATA_DIR "/dbMain.mdb"), prog + "/DBS/dbMain.mdb");
    QFile(prog + "/DBS/dbMain.mdb").setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    kw::os::setProgramFolder(prog);
    kw::settings::setRegistryFolder(prog + "/reg");
    g_sAppTitle = QString::fromUtf8(kAppTitleUtf8);
    g_sDBPath = prog + "/DBS";
    DBConnect(prog + "/DBS/dbMain.mdb", DBPassword(), false, 0, QString());
    setUp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    tearDown();
    DBTerminate();
    return 0;
}

} // namespace kwbench

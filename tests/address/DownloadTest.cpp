// Download of the region address files from a web server, through the search window's panel.
#include "AddressFixture.h"
#include "TestEnv.h"
#include "controls/address/frmZipcode.h"
#include "core/modGlobal.h"
#include "platform/net/ServerConfig.h"
#include "platform/settings/IniFile.h"
#include "platform/settings/Registry.h"
#include "platform/spread/fpSpread.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kw::ui;

namespace {

// Indices into RegionTags(), RegionNames() and w->chkAreaDB. The failure text checked near the end
// of FailuresLeaveInstalledRegionsWorking lists Seoul, Incheon, Busan and Ulsan in this index
// order (0, 2, 3, 7).
constexpr int kSeoul = 0, kIncheon = 2, kBusan = 3, kDaejeon = 4, kUlsan = 7, kSejong = 16;

// The success box text. ChosenRegionsThenAllRegions also matches it inside its message handler, to
// read the progress bar at the moment the box appears.
const QString kDone = "우편번호 최신 업데이트가 정상적으로 완료 되었습니다.";

QString archivePath(int region)
{
    // For example, NoServerConfigured shows that kDaejeon's tag is "dbPost_Daejeon", so its
    // archive path is "/download/zipcode2/db/dbPost_Daejeon.zip".
    return "/download/zipcode2/db/" + RegionTags().at(region) + ".zip";
}

// The archives of all regions, built once for the whole test program.
const QList<QByteArray>& archives()
{
    // A function-local static, so the lambda runs only on the first call and every later test
    // reuses the same bytes. The work folder is deleted when the lambda returns; only the archive
    // bytes held in memory remain.
    static QList<QByteArray> all = [] {
        QTemporaryDir work;
        QList<QByteArray> list;
        for (int i = 0; i < kRegionCount; ++i) list << RegionArchive(i, work.path());
        return list;
    }();
    return all;
}

} // namespace

class Download : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test starts with all archives served. Tests that need a 404 or a broken archive
        // change the map afterwards with removeFile or setFile.
        for (int i = 0; i < kRegionCount; ++i) server.setFile(archivePath(i), archives().at(i));
        // Points the program's web server setting at this in-process server. NoServerConfigured
        // deletes this key again.
        kw::settings::IniWrite(kw::net::configIniPath(), "webserver", "url", server.baseUrl());
        kw::settings::SaveSetting(g_sAppTitle, "우편번호", "TAB", "1");
        w = std::make_unique<frmZipcode>();
        w->show();
        QApplication::processEvents();
    }
    QString file(int region) const { return env.dataFolder() + "/" + RegionTags().at(region) + ".mdb"; }
    bool installed(int region) const { return QFile::exists(file(region)); }
    // Opens the panel as the update button does.
    void openPanel()
    {
        // The update button first asks a question. Queueing Yes answers it so the panel opens, and
        // clearing the queue afterwards lets each test count only its own boxes.
        env.boxes().queue(vbYes);
        w->btnDBUpdate_Click();
        ASSERT_TRUE(w->sspRoadDBUpdate->isVisible());
        env.boxes().clear();
    }
    void run(bool answer = true)
    {
        // The start button asks for confirmation before any request. A No answer leaves the server
        // untouched and the boxes ticked, as ChosenRegionsThenAllRegions checks.
        env.boxes().queue(answer ? vbYes : vbNo);
        w->cmdDownloadStart_Click();
    }
    // Road-name search in one region through the window: the number of grid rows.
    int roadSearch(int region, const QString& road = "가온로")
    {
        // Combo index 0 is the all-regions entry, used by the search at the end of
        // ChosenRegionsThenAllRegions, so region i sits at index i + 1.
        w->cmbSiDo->setCurrentIndex(region + 1);
        w->SSTab1->setCurrentIndex(1);
        w->txtRoad->setText(road);
        w->btnQuery_Click(1);
        return w->spList->maxRows();
    }
    QStringList leftovers() const
    {
        // The archive, the HTTP client's ".part" file and ExtractAll's ".unzip-*" staging files.
        // Each run, successful or not, must leave none of these in the data folder.
        return QDir(env.dataFolder()).entryList({"*.zip", "*.part", "*.unzip-*"}, QDir::Files);
    }
    TestEnv env;
    TestHttpServer server;
    std::unique_ptr<frmZipcode> w;
};

TEST_F(Download, PanelOpensAndMarksInstalledRegions)
{
    ASSERT_TRUE(WriteRegionDb(file(kSeoul), MadeUpRows(kSeoul)));
    env.boxes().queue(vbNo);
    w->btnDBUpdate_Click();
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_EQ(env.boxes().last().text, "정말 최신 우편번호로 업데이트 하시겠습니까?\r\n\r\n"
                                       "컴퓨터환경에 따라 수분의 시간이 소요될수 있으며,\r\n"
                                       "업데이트 도중 다른작업은 할 수 없습니다.");
    EXPECT_EQ(env.boxes().last().defaultButton, 2);
    // Answering No keeps the panel closed.
    EXPECT_FALSE(w->sspRoadDBUpdate->isVisible());

    openPanel();
    // An installed region is marked bold and blue but is not pre-ticked.
    EXPECT_TRUE(w->chkAreaDB[kSeoul]->font().bold());
    EXPECT_EQ(w->chkAreaDB[kSeoul]->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_FALSE(w->chkAreaDB[kBusan]->font().bold());
    EXPECT_FALSE(w->chkAreaDB[kSeoul]->isChecked());

    // "전체" ticks and disables every box; unticking unticks and enables them all.
    w->chkAreaDB[kBusan]->setChecked(true);
    w->chkAreaDBAll->setChecked(true);
    for (QCheckBox* b : w->chkAreaDB) EXPECT_TRUE(b->isChecked() && !b->isEnabled());
    w->chkAreaDBAll->setChecked(false);
    for (QCheckBox* b : w->chkAreaDB) EXPECT_TRUE(!b->isChecked() && b->isEnabled());

    // Nothing ticked.
    w->cmdDownloadStart_Click();
    // Only the warning box appears: no confirmation is asked and no request is sent.
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_EQ(env.boxes().last().text, "다운로드 할 항목에 체크를 해주세요!");
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(Download, ChosenRegionsThenAllRegions)
{
    openPanel();
    w->chkAreaDB[kDaejeon]->setChecked(true);
    w->chkAreaDB[kSejong]->setChecked(true);
    run(false);
    ASSERT_EQ(env.boxes().count(), 1);
    // The confirmation names the chosen regions from RegionNames(), in index order, joined by ",
    // ".
    EXPECT_EQ(env.boxes().last().text, "정말 [대전광역시, 세종시] 도로명 우편번호로 업데이트 하시겠습니까?\r\n\r\n"
                                       "컴퓨터환경에 따라 수분의 시간이 소요될수 있으며,\r\n"
                                       "업데이트 도중 다른작업은 할 수 없습니다.");
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(w->chkAreaDB[kDaejeon]->isChecked());

    // Yes: both archives come in, are unpacked and deleted; the panel closes.
    env.boxes().clear();
    int progressAtEnd = -1;
    kw::ui::setMsgBoxHandler([&](const MsgBoxRequest& r) {
        // Captures the bar while the success box is showing. It must equal the maximum, one step
        // per region: 2 regions gives 2.
        if (r.text == kDone) progressAtEnd = w->RoadPostProgressBar->value();
        return env.boxes().answer(r);
    });
    run();
    ASSERT_EQ(env.boxes().count(), 2);
    EXPECT_EQ(env.boxes().last().text, kDone);
    EXPECT_EQ(env.boxes().last().icon, Icon::Information);
    EXPECT_EQ(progressAtEnd, 2);
    EXPECT_EQ(w->RoadPostProgressBar->maximum(), 2);
    // One request per chosen region, in index order.
    EXPECT_EQ(server.requests(), QStringList({archivePath(kDaejeon), archivePath(kSejong)}));
    EXPECT_TRUE(installed(kDaejeon));
    EXPECT_TRUE(installed(kSejong));
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(",").toStdString();
    EXPECT_FALSE(w->sspRoadDBUpdate->isVisible());
    // After installing, the window holds an open connection to the new region file. The "전체" run
    // at the end of FailuresLeaveInstalledRegionsWorking checks this again.
    EXPECT_TRUE(w->regionConnections()[kDaejeon] && w->regionConnections()[kDaejeon]->isOpen());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The downloaded regions are searched by road name, building name and lot number.
    env.boxes().clear();
    EXPECT_EQ(roadSearch(kDaejeon), 150);
    EXPECT_TRUE(frmZipcode::GetGridCellText(w->spList, 4, 1).startsWith("대전광역시 "));
    w->txtRoad->clear();
    w->txtBuildingName[1]->setText("해오름");
    w->btnQuery_Click(1);
    EXPECT_EQ(w->spList->maxRows(), 24);
    w->txtBuildingName[1]->clear();
    w->SSTab1->setCurrentIndex(0);
    w->txtDong->setText("누리");
    w->txtJibunNo->setText("103");
    w->btnQuery_Click(0);
    EXPECT_EQ(w->spList->maxRows(), 6);
    EXPECT_EQ(env.boxes().count(), 0);

    // All regions: every box ticked, all seventeen archives, installed regions replaced.
    openPanel();
    // "전체" ticks every box, so every archive is requested, including regions installed just
    // before, which are replaced.
    w->chkAreaDBAll->setChecked(true);
    run();
    ASSERT_EQ(env.boxes().count(), 2);
    // The first box is the confirmation, which names "[전체]" instead of listing regions.
    EXPECT_TRUE(env.boxes().shown().at(0).text.startsWith("정말 [전체] 도로명 우편번호로 업데이트 하시겠습니까?"));
    EXPECT_EQ(env.boxes().last().text, kDone);
    for (int i = 0; i < kRegionCount; ++i) EXPECT_TRUE(installed(i)) << i;
    EXPECT_TRUE(leftovers().isEmpty());

    // Searching all regions now lists the road in every region, without a question.
    env.boxes().clear();
    w->cmbSiDo->setCurrentIndex(0);
    w->SSTab1->setCurrentIndex(1);
    // The typed "." still finds the road spelled with "·", matching the "'.' also finds '·'" query
    // case in ZipDbTest.
    w->txtRoad->setText("솔.빛로");
    w->btnQuery_Click(1);
    EXPECT_EQ(env.boxes().count(), 0);
    EXPECT_EQ(w->spList->maxRows(), kRegionCount * 150);
    // Swaps out the handler whose lambda captures the local progressAtEnd and w by reference,
    // before this test's scope ends.
    kw::ui::setMsgBoxHandler([this](const MsgBoxRequest& r) { return env.boxes().answer(r); });
}

TEST_F(Download, FailuresLeaveInstalledRegionsWorking)
{
    ASSERT_TRUE(WriteRegionDb(file(kSeoul), MadeUpRows(kSeoul)));
    // Snapshot used to prove that every failed run below leaves the installed Seoul file byte for
    // byte unchanged.
    const QByteArray seoulBefore = ReadFileBytes(file(kSeoul));

    // A 404 for one of two chosen regions stops the run at that region.
    server.removeFile(archivePath(kBusan));
    // Busan's index is lower than Ulsan's, so Busan is tried first; its 404 ends the run before
    // Ulsan is requested.
    openPanel();
    w->chkAreaDB[kBusan]->setChecked(true);
    w->chkAreaDB[kUlsan]->setChecked(true);
    run();
    ASSERT_EQ(env.boxes().count(), 2);
    // The 404 message names the archive file, unlike the later failure message, which names
    // regions.
    EXPECT_EQ(env.boxes().last().text, "dbPost_Busan.zip 파일이 존재하지 않습니다.\r\n\r\n케이더블유소프트에 연락을 주세요!");
    EXPECT_EQ(env.boxes().last().icon, Icon::Exclamation);
    EXPECT_EQ(server.requests(), QStringList{archivePath(kBusan)});   // the rest are not tried
    EXPECT_FALSE(installed(kBusan));
    // The panel stays open with its ticks kept, so the user can retry; cmdExit_Click closes it
    // before the search.
    EXPECT_TRUE(w->sspRoadDBUpdate->isVisible());
    EXPECT_TRUE(w->chkAreaDB[kUlsan]->isChecked());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(leftovers().isEmpty());
    w->cmdExit_Click();
    env.boxes().clear();
    EXPECT_EQ(roadSearch(kSeoul), 150);

    // A broken archive, a damaged one and one with a "../" entry: each region fails, with the
    // failure message naming it; the installed file stays as it was and nothing lands outside DBS.
    QTemporaryDir work;
    QByteArray damaged = archives().at(kSeoul);
    // Flipping bits in one byte in the middle keeps the bytes looking like an archive, but its
    // data no longer checks out.
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x55);
    const QString evilZip = work.path() + "/evil.zip";
    // The first entry is a valid region file; the second leaves the folder. The whole archive must
    // be refused, so even Incheon's valid entry is not installed.
    ASSERT_TRUE(WriteZip(evilZip, {{"dbPost_Incheon.mdb", ReadFileBytes(file(kSeoul))}, {"../evil.mdb", "evil"}}));
    // An archive that would replace the main database inside DBS is refused as well.
    const QString mainDb = env.dataFolder() + "/dbMain.mdb";
    const QByteArray mainBefore = ReadFileBytes(mainDb);
    const QString overwriteZip = work.path() + "/overwrite.zip";
    // The entry name differs from dbMain.mdb only in case, yet it must still not replace the main
    // database.
    ASSERT_TRUE(WriteZip(overwriteZip, {{"dbPost_Incheon.mdb", ReadFileBytes(file(kSeoul))}, {"DBMAIN.mdb", "not a database"}}));
    // An intact archive whose file is no region database never replaces the installed one.
    const QString junkZip = work.path() + "/junk.zip";
    // The archive itself is intact; only its content is not a database, so the refusal must come
    // from checking the unpacked file.
    ASSERT_TRUE(WriteZip(junkZip, {{"dbPost_Seoul.mdb", "not a database at all"}}));
    struct Case {
        int region;
        QByteArray archive;
    };
    const Case cases[] = {
        {kSeoul, "<html>this is no zip archive</html>"},
        {kSeoul, ReadFileBytes(junkZip)},
        {kSeoul, damaged},
        {kIncheon, ReadFileBytes(evilZip)},
        {kIncheon, ReadFileBytes(overwriteZip)},
    };
    for (const Case& c : cases) {
        // Replaces only this region's archive. After the loop, Seoul serves the damaged archive
        // and Incheon serves the overwrite archive.
        server.setFile(archivePath(c.region), c.archive);
        openPanel();
        w->chkAreaDB[size_t(c.region)]->setChecked(true);
        run();
        ASSERT_EQ(env.boxes().count(), 2);
        EXPECT_EQ(env.boxes().last().text,
                  "우편번호 최신 업데이트 실패하였습니다.\r\n\r\n실패한 지역: " + RegionNames().at(c.region));
        EXPECT_EQ(env.boxes().last().icon, Icon::Exclamation);
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(",").toStdString();
        w->cmdExit_Click();
        env.boxes().clear();
    }
    EXPECT_EQ(ReadFileBytes(file(kSeoul)), seoulBefore);
    EXPECT_FALSE(installed(kIncheon));
    EXPECT_FALSE(QFile::exists(env.programFolder() + "/evil.mdb"));
    EXPECT_EQ(ReadFileBytes(mainDb), mainBefore);
    EXPECT_EQ(roadSearch(kSeoul), 150);
    EXPECT_EQ(env.boxes().count(), 0);

    // "전체" with failures: the other regions install and the message names the failed ones.
    server.removeFile(archivePath(kUlsan));
    // Worked case for this run: Seoul fails on the damaged archive, Incheon on the overwrite
    // archive, Busan on its earlier 404 and Ulsan on this one. Those are the four names expected,
    // in index order.
    openPanel();
    w->chkAreaDBAll->setChecked(true);
    run();
    ASSERT_EQ(env.boxes().count(), 2);
    EXPECT_EQ(env.boxes().last().text, "우편번호 최신 업데이트 실패하였습니다.\r\n\r\n실패한 지역: 서울특별시, 인천광역시, "
                                       "부산광역시, 울산광역시");
    for (int i = 0; i < kRegionCount; ++i)
        EXPECT_EQ(installed(i), i != kIncheon && i != kBusan && i != kUlsan) << i;
    EXPECT_EQ(ReadFileBytes(file(kSeoul)), seoulBefore);
    // Daejeon installs fresh in this run despite the other regions' failures.
    EXPECT_TRUE(w->regionConnections()[kDaejeon] && w->regionConnections()[kDaejeon]->isOpen());
    env.boxes().clear();
    EXPECT_EQ(roadSearch(kSeoul), 150);
    EXPECT_EQ(roadSearch(kDaejeon), 150);
}

TEST_F(Download, NoServerConfigured)
{
    // With the key gone the server address is empty (see ServerConfig below), so nothing reaches
    // the server, and the region is reported as a missing file.
    kw::settings::IniDeleteKey(kw::net::configIniPath(), "webserver", "url");
    openPanel();
    w->chkAreaDB[kDaejeon]->setChecked(true);
    run();
    EXPECT_EQ(env.boxes().last().text, "dbPost_Daejeon.zip 파일이 존재하지 않습니다.\r\n\r\n케이더블유소프트에 연락을 주세요!");
    EXPECT_TRUE(server.requests().isEmpty());
}

// The address search window and its entry points.
#include "AddressFixture.h"
#include "TestEnv.h"
#include "controls/address/frmZipcode.h"
#include "controls/address/modZipcode.h"
#include "core/modGlobal.h"
#include "platform/os/Launcher.h"
#include "platform/settings/Registry.h"
#include "platform/spread/fpSpread.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kw::ui;

namespace {

constexpr int kSeoul = 0, kGyeonggi = 1, kBusan = 3;

void install(TestEnv& env, int region)
{
    ASSERT_TRUE(WriteRegionDb(env.dataFolder() + "/" + RegionTags().at(region) + ".mdb", MadeUpRows(region)));
}

QString cell(frmZipcode& w, int col, int row)
{
    return frmZipcode::GetGridCellText(w.spList, col, row);
}

void pressEnter(QWidget* w)
{
    QTest::keyClick(w, Qt::Key_Return);
}

} // namespace

class ZipcodeWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        install(env, kSeoul);
        install(env, kBusan);
    }
    // A window as the entry point shows it, with the region chosen by its position in cmbSiDo.
    std::unique_ptr<frmZipcode> open(int siDo, int tab)
    {
        kw::settings::SaveSetting(g_sAppTitle, "우편번호", "시도선택", QString::number(siDo));
        kw::settings::SaveSetting(g_sAppTitle, "우편번호", "TAB", QString::number(tab));
        auto w = std::make_unique<frmZipcode>();
        w->show();
        QApplication::processEvents();
        return w;
    }
    TestEnv env;
};

TEST_F(ZipcodeWindow, RegionListsFollowTheChoice)
{
    auto w = open(1, 0);
    ASSERT_EQ(w->cmbSiDo->count(), 18);
    EXPECT_EQ(w->cmbSiDo->itemText(0), "전체");
    EXPECT_EQ(w->cmbSiDo->itemText(17), "세종시");
    EXPECT_EQ(w->cmbSiDo->currentIndex(), 1);
    EXPECT_EQ(w->cmbSiGunGu->count(), 4);
    EXPECT_EQ(w->cmbSiGunGu->itemText(1), "가람구");
    EXPECT_EQ(w->cmbSiGunGu->currentIndex(), 0);
    // Connections of the installed regions are open from the load on.
    EXPECT_TRUE(w->regionConnections()[kSeoul]);
    EXPECT_TRUE(w->regionConnections()[kBusan]);
    EXPECT_FALSE(w->regionConnections()[kGyeonggi]);

    // A region whose file is missing: "전체" alone, nothing selected; the choice is kept.
    w->cmbSiDo->setCurrentIndex(1 + kGyeonggi);
    EXPECT_EQ(w->cmbSiGunGu->count(), 1);
    EXPECT_EQ(w->cmbSiGunGu->currentIndex(), -1);
    EXPECT_EQ(kw::settings::GetSetting(g_sAppTitle, "우편번호", "시도선택"), "2");
    EXPECT_EQ(env.boxes().count(), 0);
}

TEST_F(ZipcodeWindow, SearchesByRoadBuildingNameAndLotNumber)
{
    auto w = open(1 + kSeoul, 1);
    ASSERT_EQ(w->SSTab1->currentIndex(), 1);

    // Road name, Enter in the road box.
    w->txtRoad->setText("가온로");
    pressEnter(w->txtRoad);
    EXPECT_EQ(env.boxes().count(), 0);
    ASSERT_EQ(w->spList->maxRows(), 150);
    EXPECT_EQ(w->lblRoadCount->text(), "조회 건수: 150 건");
    EXPECT_EQ(cell(*w, 3, 1), "도로명");
    EXPECT_EQ(cell(*w, 3, 2), "지  번");
    EXPECT_EQ(cell(*w, 2, 1), cell(*w, 2, 2));
    EXPECT_EQ(cell(*w, 1, 1), cell(*w, 1, 2));   // one record, one mark
    EXPECT_NE(cell(*w, 1, 2), cell(*w, 1, 3));   // the next record, the other mark
    EXPECT_TRUE(cell(*w, 4, 1).startsWith("서울특별시 "));
    EXPECT_TRUE(cell(*w, 5, 2).startsWith("행정동: "));

    // Parcel rows only: one row per record.
    w->chkOnly->setChecked(true);
    w->btnQuery_Click(1);
    EXPECT_EQ(w->spList->maxRows(), 75);
    EXPECT_EQ(w->lblRoadCount->text(), "조회 건수: 75 건");
    EXPECT_EQ(cell(*w, 3, 1), "지  번");
    w->chkOnly->setChecked(false);

    // Building name alone on the road tab.
    w->txtRoad->clear();
    w->txtBuildingName[1]->setText("별빛");
    w->btnQuery_Click(1);
    EXPECT_EQ(w->spList->maxRows(), 24);
    EXPECT_TRUE(cell(*w, 4, 1).contains("별빛타워"));

    // Lot number on the parcel tab, Enter in the lot box.
    w->SSTab1->setCurrentIndex(0);
    w->txtDong->setText("가온");
    w->txtJibunNo->setText("110-1");
    pressEnter(w->txtJibunNo);
    ASSERT_EQ(w->spList->maxRows(), 6);
    EXPECT_EQ(cell(*w, 4, 2), "서울특별시 가람구 가온동 110-1 해오름아파트");

    // District filter.
    w->txtJibunNo->clear();
    w->cmbSiGunGu->setCurrentIndex(2);   // 나루구
    w->btnQuery_Click(0);
    EXPECT_EQ(w->spList->maxRows(), 50);
    EXPECT_EQ(env.boxes().count(), 0);
}

TEST_F(ZipcodeWindow, InputChecksAndNotFound)
{
    auto w = open(1 + kSeoul, 0);
    struct Case {
        int tab;
        const char* word;
        const char* number;
        const char* message;
    };
    const Case cases[] = {
        {0, "가", "", "[읍/면/동]을 2자 이상 검색어를 입력하세요."},
        {1, "", "", "[도로명]을 2자 이상 검색어를 입력하세요."},
        {0, "가온", "1a", "지번주소는 숫자 형식만 입력 해야 합니다. 확인 해주세요!"},
        {1, "가온로", "1-2-3", "건물번호는 숫자 형식만 입력 해야 합니다. 확인 해주세요!"},
        {0, "없는동", "", "해당 주소를 찾을 수 없습니다.\r\n\r\n검색어 : 없는동"},
        {0, "가온", "999", "해당 주소를 찾을 수 없습니다.\r\n\r\n검색어 : 가온\r\n\r\n지번 : 999"},
        {1, "없는길", "7", "해당 주소를 찾을 수 없습니다.\r\n\r\n검색어 : 없는길\r\n\r\n건물번호 : 7"},
    };
    for (const Case& c : cases) {
        w->SSTab1->setCurrentIndex(c.tab);
        (c.tab == 0 ? w->txtDong : w->txtRoad)->setText(c.word);
        (c.tab == 0 ? w->txtJibunNo : w->txtBildingNo)->setText(c.number);
        env.boxes().clear();
        w->btnQuery_Click(c.tab);
        ASSERT_EQ(env.boxes().count(), 1) << c.message;
        EXPECT_EQ(env.boxes().last().text, c.message);
    }
    // 1-2-3 passes as a parcel number (the third part is never looked at).
    w->SSTab1->setCurrentIndex(0);
    w->txtDong->setText("가온");
    w->txtJibunNo->setText("110-1-3");
    env.boxes().clear();
    EXPECT_TRUE(w->CheckJibunNo());
    w->btnQuery_Click(0);
    EXPECT_EQ(w->spList->maxRows(), 6);
    EXPECT_EQ(env.boxes().count(), 0);
}

TEST_F(ZipcodeWindow, AllRegionsAppendRegionByRegion)
{
    auto w = open(0, 1);
    w->txtRoad->setText("나래길");
    env.boxes().queue(vbNo);   // some regions are missing: search the installed ones
    w->btnQuery_Click(1);
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_EQ(env.boxes().last().text, "아직 다운로드 되지 않은 도로명 주소 DB가 존재합니다.  \r\n\r\n"
                                       "다운로드를 진행 하시겠습니까?\r\n\r\n[아니요]를 누르시면 조회가 됩니다. ");
    EXPECT_EQ(env.boxes().last().defaultButton, 2);
    ASSERT_EQ(w->spList->maxRows(), 300);
    EXPECT_TRUE(cell(*w, 4, 150).startsWith("서울특별시"));
    EXPECT_TRUE(cell(*w, 4, 151).startsWith("부산광역시"));
    EXPECT_EQ(cell(*w, 1, 151), cell(*w, 1, 1));   // each region's records start with the same mark
    EXPECT_EQ(w->lblRoadCount->text(), "조회 건수: 300 건");

    env.boxes().clear();
    w->txtRoad->setText("없는길");
    env.boxes().queue(vbNo);
    w->btnQuery_Click(1);
    ASSERT_EQ(env.boxes().count(), 2);
    EXPECT_EQ(env.boxes().last().text, "'없는길' (을)를 찾을 수 없습니다.");
    EXPECT_EQ(w->spList->maxRows(), 0);

    // Yes opens the download panel with the installed regions marked.
    env.boxes().clear();
    env.boxes().queue(vbYes);
    w->btnQuery_Click(1);
    EXPECT_TRUE(w->sspRoadDBUpdate->isVisible());
    EXPECT_TRUE(w->chkAreaDB[kSeoul]->font().bold());
    EXPECT_FALSE(w->chkAreaDB[kGyeonggi]->font().bold());
    EXPECT_FALSE(w->chkAreaDB[kSeoul]->isChecked());
}

TEST_F(ZipcodeWindow, MissingAndOldRegionFiles)
{
    auto w = open(1 + kGyeonggi, 1);
    w->txtRoad->setText("가온로");
    env.boxes().queue(vbYes);
    w->btnQuery_Click(1);
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_TRUE(env.boxes().last().text.startsWith("조회 하려는 시/도 도로명 DB가 존재하지 않습니다. "));
    EXPECT_TRUE(w->sspRoadDBUpdate->isVisible());
    EXPECT_TRUE(w->chkAreaDB[kGyeonggi]->isChecked());
    EXPECT_EQ(w->focusWidget(), w->chkAreaDB[kGyeonggi]);   // the keyboard goes on in the panel
    w->cmdExit_Click();
    EXPECT_FALSE(w->sspRoadDBUpdate->isVisible());
    EXPECT_FALSE(w->chkAreaDB[kGyeonggi]->isChecked());
    EXPECT_EQ(w->focusWidget(), w->txtRoad);

    // An old-format file: the old-format message alone, and the slot is emptied.
    ASSERT_TRUE(WriteOldRegionDb(env.dataFolder() + "/dbPost_Gyeonggi.mdb", "2015-08-07"));
    env.boxes().clear();
    w->btnQuery_Click(1);
    ASSERT_GE(env.boxes().count(), 1);
    EXPECT_EQ(env.boxes().shown().at(0).text, "※구버전의 우편DB파일이 있습니다.\r\n\r\n"
                                              "좌측 하단 [최신 우편번호 업데이트] 버튼을 눌러\r\n"
                                              "우편번호를 업데이트 하시기 바랍니다.");
    EXPECT_FALSE(w->regionConnections()[kGyeonggi]);
}

TEST_F(ZipcodeWindow, PickSplitsTheAddressByTab)
{
    auto w = open(1 + kSeoul, 1);
    w->cmbSiGunGu->setCurrentIndex(3);   // 다온시 라온구: a district of two words, in an eup
    w->txtRoad->setText("가온로");
    w->txtBildingNo->setText("6");
    w->btnQuery_Click(1);
    ASSERT_EQ(w->spList->maxRows(), 2);
    ASSERT_TRUE(w->TakeSelectedAddress(1));   // road row
    EXPECT_EQ(w->Post(), cell(*w, 2, 1));
    EXPECT_EQ(w->Addr_s(), "가온로 6 (가온동)");
    EXPECT_EQ(w->Addr(), "서울특별시 다온시 라온구 한빛읍 가온로 6 (가온동)");
    ASSERT_TRUE(w->TakeSelectedAddress(2));   // parcel row, same post code
    EXPECT_EQ(w->Addr(), "서울특별시 다온시 라온구 한빛읍 가온동 새터리 103");
    EXPECT_EQ(w->Addr_s(), "가온동 새터리 103");

    // On the parcel tab the address always splits after word 3.
    w->SSTab1->setCurrentIndex(0);
    ASSERT_TRUE(w->TakeSelectedAddress(2));
    EXPECT_EQ(w->Addr_s(), "한빛읍 가온동 새터리 103");
    EXPECT_FALSE(w->TakeSelectedAddress(0));
    EXPECT_FALSE(w->TakeSelectedAddress(3));
}

TEST_F(ZipcodeWindow, KeyboardAlone)
{
    auto w = open(1 + kSeoul, 1);
    w->activateWindow();
    w->txtRoad->setFocus();
    w->txtRoad->insert("누리대로");   // typed through the input method
    QTest::keyClick(w->txtRoad, Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "4");
    EXPECT_EQ(w->txtBildingNo->text(), "4");
    QTest::keyClick(w->txtBildingNo, Qt::Key_Enter, Qt::KeypadModifier);   // the keypad's Enter searches too
    ASSERT_EQ(w->spList->maxRows(), 6);
    EXPECT_EQ(w->txtRoad, QApplication::focusWidget());

    // Into the grid, down to the parcel row of the first record, Enter picks and unloads.
    w->spList->setFocus();
    EXPECT_EQ(w->spList->activeRow(), 1);
    QWidget* view = w->spList->view();
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(w->spList->activeRow(), 2);
    pressEnter(view);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->Post(), cell(*w, 2, 2));
    EXPECT_EQ(w->Addr(), cell(*w, 4, 2));
    EXPECT_EQ(kw::settings::GetSetting(g_sAppTitle, "우편번호", "TAB"), "1");
    for (const auto& cn : w->regionConnections()) EXPECT_FALSE(cn);

    // Esc closes without a pick; Enter in an empty grid asks for a row.
    auto w2 = open(1 + kSeoul, 0);
    EXPECT_EQ(w2->Post(), "");
    w2->btnSel_Click();
    EXPECT_EQ(env.boxes().last().text, "리스트에서 선택하세요.");
    EXPECT_TRUE(w2->isVisible());
    QTest::keyClick(w2->txtDong, Qt::Key_Escape);
    EXPECT_FALSE(w2->isVisible());
    EXPECT_EQ(w2->Post(), "");
}

TEST_F(ZipcodeWindow, WebLinkOpensTheDefaultBrowser)
{
    QStringList opened;
    kw::os::setLaunchHandler([&](const kw::os::LaunchRequest& r) {
        opened << r.program;
        return kw::os::LaunchResult{true, 0, 0};
    });
    auto w = open(0, 0);
    emit w->Label1->linkActivated(frmZipcode::RoadAddressSiteUrl());
    kw::os::setLaunchHandler({});
    EXPECT_EQ(opened, QStringList{frmZipcode::RoadAddressSiteUrl()});
    EXPECT_EQ(env.boxes().count(), 0);
}

// ---- Entry points -------------------------------------------------------------------------------

namespace {
// Runs `act` on the search window once it is showing modally.
void whenShown(std::function<void(frmZipcode*)> act)
{
    QTimer::singleShot(0, [act] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* z = qobject_cast<frmZipcode*>(w); z && z->isVisible()) {
                act(z);
                return;
            }
        ADD_FAILURE() << "search window not shown";
    });
}
} // namespace

TEST_F(ZipcodeWindow, FindZipcodeFillsTheBoxesAfterAPick)
{
    kw::settings::SaveSetting(g_sAppTitle, "우편번호", "시도선택", "1");
    kw::settings::SaveSetting(g_sAppTitle, "우편번호", "TAB", "0");
    QWidget form;
    auto* zip = new QLineEdit(&form);
    auto* addr = new QLineEdit(&form);
    auto* detail = new QLineEdit(&form);
    detail->setText("101동 202호");
    form.show();
    form.activateWindow();

    // A post code in the box searches that code; Enter on the grid picks.
    zip->setText("10001");
    QString listed;
    whenShown([&](frmZipcode* z) {
        listed = QString::number(z->spList->maxRows());
        z->spList->setActiveCell(2, 1);
        pressEnter(z->spList->view());
    });
    FindZipcode(zip, addr, detail);
    EXPECT_EQ(listed, "6");
    EXPECT_EQ(zip->text(), "10001");
    EXPECT_EQ(addr->text(), "서울특별시 가람구 가온로 6 (가온동)");
    EXPECT_EQ(detail->text(), "101동 202호");
    EXPECT_EQ(form.focusWidget(), detail);

    // Closed without a pick: nothing changes and the focus goes back to the post-code box.
    whenShown([](frmZipcode* z) { QTest::keyClick(z->txtDong, Qt::Key_Escape); });
    FindZipcode(zip, addr, detail);
    EXPECT_EQ(addr->text(), "서울특별시 가람구 가온로 6 (가온동)");
    EXPECT_EQ(form.focusWidget(), zip);

    // An empty box opens the window without a search.
    QString out1 = "keep", out2 = "keep";
    whenShown([](frmZipcode* z) {
        EXPECT_EQ(z->spList->maxRows(), 0);
        EXPECT_EQ(z->lblRoadCount->text(), "조회 건수");
        z->btnClose_Click();
    });
    EXPECT_FALSE(SearchZipcode("", out1, out2));
    EXPECT_EQ(out1, "keep");
    EXPECT_EQ(out2, "keep");
}

TEST_F(ZipcodeWindow, PresetWordAndTabSwitch)
{
    kw::settings::SaveSetting(g_sAppTitle, "우편번호", "시도선택", QString::number(1 + kSeoul));
    kw::settings::SaveSetting(g_sAppTitle, "우편번호", "TAB", "1");
    frmZipcode w;
    // A preset word is searched at once on the stored tab, also a one-letter word.
    EXPECT_EQ(w.initForm("가"), 2);
    EXPECT_EQ(w.SSTab1->currentIndex(), 1);
    EXPECT_EQ(w.txtRoad->text(), "가");
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_EQ(env.boxes().last().text, "해당 주소를 찾을 수 없습니다.\r\n\r\n검색어 : 가");

    // Switching to a tab whose box holds a word while the grid is empty searches at once.
    env.boxes().clear();
    w.txtDong->setText("누리");
    w.SSTab1->setCurrentIndex(0);
    EXPECT_EQ(w.spList->maxRows(), 150);
    // With rows listed, switching back only moves the focus.
    w.txtRoad->setText("가온로");
    w.SSTab1->setCurrentIndex(1);
    EXPECT_EQ(w.spList->maxRows(), 150);
    EXPECT_EQ(env.boxes().count(), 0);
}

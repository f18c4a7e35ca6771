// Region table, address files, the statement of a search and the texts of the result rows.
#include "AddressFixture.h"
#include "TestEnv.h"
#include "controls/address/modZipDB.h"
#include <QFile>
#include <gtest/gtest.h>
#include <utility>

TEST(RegionTable, NamesTagsAndFiles)
{
    TestEnv env;
    // One name for each of the kRegionCount regions.
    EXPECT_EQ(RegionNames().size(), kRegionCount);
    EXPECT_EQ(RegionTagOfName("서울특별시"), "dbPost_Seoul");
    EXPECT_EQ(RegionTagOfName("경상남도"), "dbPost_Gyeongsang2");
    EXPECT_EQ(RegionTagOfName("세종시"), "dbPost_Sejong");
    // The all-regions entry has no tag, and an unknown tag has no name.
    EXPECT_EQ(RegionTagOfName("전체"), "");
    EXPECT_EQ(RegionNameOfTag("dbPost_Chungcheong"), "충청북도");
    EXPECT_EQ(RegionNameOfTag("dbPost_Nowhere"), "");

    EXPECT_FALSE(RegionDBExists("dbPost_Jeju"));
    // File names compare without case.
    ASSERT_TRUE(WriteRegionDb(env.dataFolder() + "/DBPOST_JEJU.MDB", {}));
    EXPECT_TRUE(RegionDBExists("dbPost_Jeju"));
    // The path keeps the file's own spelling, not the tag's.
    EXPECT_EQ(RegionDBPath("dbPost_Jeju"), env.dataFolder() + "/DBPOST_JEJU.MDB");
}

class PostQuery : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = env.dataFolder() + "/dbPost_Seoul.mdb";
        // Region 0's made-up rows, so post codes start with 10.
        ASSERT_TRUE(WriteRegionDb(path, MadeUpRows(0)));
        ASSERT_TRUE(ZipDBConnect(cn, path, ""));
    }
    long count(const PostSearchInputs& in)
    {
        RecordsetPtr rs;
        bool old = false;
        // -1 marks a statement that failed to open; no expected count below is negative, so such a
        // failure never matches.
        if (!ZipOpenRecordset(cn, rs, BuildPostQuery(in), old)) return -1;
        return rs->recordCount();
    }
    TestEnv env;
    QString path;
    ConnectionPtr cn;
};

TEST_F(PostQuery, SearchRulesOfBothTabs)
{
    struct Case {
        const char* what;
        PostSearchInputs in;
        long records;
    };
    auto road = [](QString r, QString no = {}, QString bld = {}) {
        PostSearchInputs in;
        in.tab = 1;
        in.road = r;
        in.buildingNo = no;
        in.buildingName1 = bld;
        return in;
    };
    auto parcel = [](QString d, QString no = {}, QString bld = {}, QString district = {}) {
        PostSearchInputs in;
        in.tab = 0;
        in.dong = d;
        in.jibunNo = no;
        in.buildingName0 = bld;
        in.siGunGu = district;
        return in;
    };
    // Counts follow from MadeUpRows: one road has 25 buildings in each of 3 districts, giving 75;
    // building 20 exists once per district, giving 3; building 10 (해오름아파트) lies on 4 roads in 3
    // districts, giving 12; 한빛읍 covers only the third district, giving 4 × 25 = 100.
    const Case cases[] = {
        {"road name matches whole", road("가온로"), 75},
        {"road name is no prefix", road("가온"), 0},
        {"'.' also finds '·'", road("솔.빛로"), 75},
        {"building main number", road("가온로", "20"), 3},
        {"building main and sub", road("가온로", "8-1"), 3},
        {"building sub only", road("가온로", "-1"), 18},
        {"building name alone", road("", "", "해오름"), 12},
        {"post code on the road tab", road("10001"), 3},
        {"apostrophe is quoted", road("가온'로"), 0},
        // A pasted NUL ends the word; what comes before it is looked for as usual.
        {"road name up to a NUL", road(QString("가온로") + QChar(0) + "x"), 75},
        {"building name up to a NUL, anywhere in the name", road("", "", QString("오름") + QChar(0) + "x"), 12},
        {"town word up to a NUL", parcel(QString("가온") + QChar(0) + "x"), 75},
        {"town word begins a name", parcel("가온"), 75},
        {"town word in eup", parcel("한빛"), 100},
        {"town word in ri", parcel("새터"), 100},
        {"town word not inside a name", parcel("온동"), 0},
        {"parcel 112", parcel("가온", "112"), 3},
        {"parcel 112-0 adds sub 0", parcel("가온", "112-0"), 3},
        {"parcel 104-1", parcel("가온", "104-1"), 3},
        {"parcel 104-2 finds nothing", parcel("가온", "104-2"), 0},
        {"parcel 112- adds main only", parcel("가온", "112-"), 3},
        {"parcel -0 adds sub only", parcel("가온", "-0"), 24},
        {"parcel with a word part adds nothing for it", parcel("가온", "x-0"), 24},
        {"building name on the parcel tab", parcel("", "", "별빛"), 12},
        {"district filter", parcel("가온", "", "", "나루구"), 25},
        {"district, town word and parcel together", parcel("가온", "112-0", "", "나루구"), 1},
        {"post code on the parcel tab", parcel("10001"), 3},
    };
    for (const Case& c : cases) EXPECT_EQ(count(c.in), c.records) << c.what;
}

TEST_F(PostQuery, StatementPiecesAndOrder)
{
    PostSearchInputs in;
    in.tab = 1;
    in.road = "가온로";
    const kw::core::BoundQuery road = BuildPostQuery(in);
    EXPECT_TRUE(road.sql.startsWith("\n SELECT 우편번호, 시도, 시군구, 행정동명"));
    EXPECT_TRUE(road.sql.contains("\n FROM Post WHERE 1=1"));
    EXPECT_TRUE(road.sql.contains("\n AND (도로명 = ? \n or 도로명 = ?) "));
    // The road word is bound once for each 도로명 comparison; with 가온로 both values are the same.
    EXPECT_EQ(road.values, QVariantList({"가온로", "가온로"}));
    EXPECT_TRUE(road.sql.endsWith("\n ORDER BY 우편번호, 시도, 시군구, 도로명, 건물번호본번, 건물번호부번, 읍면, 리명, "
                                  "법정동명, 지번본번, 지번부번;"));
    in.tab = 0;
    in.dong = "가온";
    in.jibunNo = "12-3";
    in.siGunGu = "가람구";
    const kw::core::BoundQuery lot = BuildPostQuery(in);
    EXPECT_TRUE(lot.sql.contains("\n AND 지번본번 = ? \n AND 지번부번 = ? "));
    // Values follow the order of the "?" marks: district, town word, then the lot's main and sub
    // numbers parsed from "12-3" and bound as doubles.
    EXPECT_EQ(lot.values, QVariantList({"가람구", "가온", 12.0, 3.0}));
    // The town word travels only as a bound value, never inside the statement text.
    EXPECT_FALSE(lot.sql.contains("가온"));
    // The parcel tab sorts by region and lot first; the road tab sorts by post code first.
    EXPECT_TRUE(lot.sql.endsWith("\n ORDER BY 시도, 시군구, 법정동명, 읍면, 리명, 지번본번, 지번부번, 도로명, "
                                 "건물번호본번, 건물번호부번;"));
}

TEST_F(PostQuery, RowTexts)
{
    struct Case {
        const char* where;
        const char* road;
        const char* parcel;
        const char* adminDong;
    };
    // Each case picks one record. It shows "지하" for the underground building, "산" for the mountain
    // parcel, the building name in brackets and in the parcel text, and 한빛읍 and 새터리 for the third
    // district.
    const Case cases[] = {
        {"시군구 = '가람구' AND 도로명 = '가온로' AND 건물번호본번 = 8",
         "서울특별시 가람구 가온로 8-1 (가온동)", "서울특별시 가람구 가온동 104-1", "행정동: 가온1동"},
        {"시군구 = '가람구' AND 도로명 = '가온로' AND 건물번호본번 = 10",
         "서울특별시 가람구 가온로 지하 10 (가온동)", "서울특별시 가람구 가온동 105-2", "행정동: 가온1동"},
        {"시군구 = '가람구' AND 도로명 = '가온로' AND 건물번호본번 = 14",
         "서울특별시 가람구 가온로 14 (가온동)", "서울특별시 가람구 가온동 산 107-1", "행정동: 가온1동"},
        {"시군구 = '가람구' AND 도로명 = '가온로' AND 건물번호본번 = 20",
         "서울특별시 가람구 가온로 20 (가온동, 해오름아파트)", "서울특별시 가람구 가온동 110-1 해오름아파트",
         "행정동: 가온1동"},
        {"시군구 = '다온시 라온구' AND 도로명 = '가온로' AND 건물번호본번 = 6",
         "서울특별시 다온시 라온구 한빛읍 가온로 6 (가온동)", "서울특별시 다온시 라온구 한빛읍 가온동 새터리 103",
         "행정동: 가온1동"},
    };
    for (const Case& c : cases) {
        RecordsetPtr rs;
        bool old = false;
        ASSERT_TRUE(ZipOpenRecordset(cn, rs, QString("SELECT * FROM Post WHERE ") + c.where, old)) << c.where;
        ASSERT_EQ(rs->recordCount(), 1) << c.where;
        EXPECT_EQ(RoadAddressText(*rs), c.road);
        EXPECT_EQ(ParcelAddressText(*rs), c.parcel);
        EXPECT_EQ(AdminDongText(*rs), c.adminDong);
    }

    // The bracket after a road address: both, building only, legal dong only, none.
    PostRow p;
    // The spaces are trimmed by PostCodeText, as checked further down.
    p.post = " 12345 ";
    p.sido = "서울특별시";
    p.sigungu = "가람구";
    p.road = "가온로";
    p.bldMain = 3;
    QList<PostRow> rows;
    for (auto [dong, bld] : {std::pair{"", "별빛타워"}, std::pair{"", ""}}) {
        p.legalDong = dong;
        p.building = bld;
        rows << p;
    }
    const QString other = env.dataFolder() + "/dbPost_Jeju.mdb";
    ASSERT_TRUE(WriteRegionDb(other, rows));
    ConnectionPtr c2;
    ASSERT_TRUE(ZipDBConnect(c2, other, ""));
    RecordsetPtr rs;
    bool old = false;
    ASSERT_TRUE(ZipOpenRecordset(c2, rs, "SELECT * FROM Post", old));
    EXPECT_EQ(RoadAddressText(*rs), "서울특별시 가람구 가온로 3 (별빛타워)");
    EXPECT_EQ(PostCodeText(*rs), "12345");
    // An empty administrative dong gives "" rather than a bare "행정동:" prefix.
    EXPECT_EQ(AdminDongText(*rs), "");
    rs->moveNext();
    EXPECT_EQ(RoadAddressText(*rs), "서울특별시 가람구 가온로 3");
    // With no dong and lot 0, the parcel text is just region, district and 0.
    EXPECT_EQ(ParcelAddressText(*rs), "서울특별시 가람구 0");
}

TEST(PostVersion, OldFormatTest)
{
    TestEnv env;
    const QString path = env.dataFolder() + "/dbPost_Ulsan.mdb";
    struct Case {
        const char* ver;
        int expected;   // 1 old, 0 current, -1 the test fails
    };
    // Dates up to 2015-08-07 count as old, 2015-08-08 as current, and an empty version as old; a
    // value that is no date throws.
    const Case cases[] = {{"2015-08-07", 1}, {"2015-08-08", 0}, {"2014-12-31", 1}, {"", 1}, {"soon", -1}};
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteOldRegionDb(path, c.ver));
        ConnectionPtr cn;
        ASSERT_TRUE(ZipDBConnect(cn, path, ""));
        int got;
        try {
            got = IsOldPostDB(cn) ? 1 : 0;
        } catch (const kw::db::DbException&) {
            got = -1;
        }
        EXPECT_EQ(got, c.expected) << c.ver;
        ZipCloseAdoObject(cn);
        // Closing also empties the pointer.
        EXPECT_FALSE(cn);
    }
    // No PostVer table at all: the test fails too.
    QFile::remove(path);
    {
        // A file holding only a Post table, so the PostVer lookup has nothing to read.
        kw::db::Connection plain;
        ASSERT_TRUE(plain.create(path));
        ASSERT_TRUE(plain.execute("CREATE TABLE Post (우편번호 TEXT)"));
    }
    ConnectionPtr cn;
    ASSERT_TRUE(ZipDBConnect(cn, path, ""));
    EXPECT_THROW(IsOldPostDB(cn), kw::db::DbException);
}

TEST(ZipOpen, FailuresAndTheirMessages)
{
    TestEnv env;
    RecordsetPtr rs;
    bool old = false;

    // No connection object.
    ConnectionPtr none;
    // With no connection object, the box joins its text and the statement with "\r", and old stays
    // false.
    EXPECT_FALSE(ZipOpenRecordset(none, rs, "SELECT 1", old));
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_EQ(env.boxes().last().text, "Data Base MDB가 선언되지 않았습니다.\rSELECT 1");
    EXPECT_EQ(env.boxes().last().title, "MDB 오류");
    EXPECT_FALSE(old);

    // A file that can't be opened: the connect box; the query then counts the file as old.
    env.boxes().clear();
    ConnectionPtr cn;
    // The connect failure shows its own box, yet cn still holds an object.
    EXPECT_FALSE(ZipDBConnect(cn, env.dataFolder() + "/dbPost_Nowhere.mdb", ""));
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_TRUE(env.boxes().last().text.startsWith("DB 연결 실패\r\n"));
    EXPECT_EQ(env.boxes().last().title, "오류");
    EXPECT_EQ(env.boxes().last().icon, kw::ui::Icon::Exclamation);
    ASSERT_TRUE(cn);   // the slot keeps its object
    env.boxes().clear();
    // Querying that unopened connection raises no box and sets old, so the caller treats the file
    // as an old format.
    EXPECT_FALSE(ZipOpenRecordset(cn, rs, BuildPostQuery({}), old));
    EXPECT_TRUE(old);
    EXPECT_EQ(env.boxes().count(), 0);

    // An old-format file fails silently with the flag; a current file shows the engine's error.
    const QString oldPath = env.dataFolder() + "/dbPost_Ulsan.mdb";
    ASSERT_TRUE(WriteOldRegionDb(oldPath, "2015-08-07"));
    ASSERT_TRUE(ZipDBConnect(cn, oldPath, ""));
    old = false;
    // The old-format Post table lacks the road columns, so the built statement fails; the failure
    // is flagged as old and stays silent.
    EXPECT_FALSE(ZipOpenRecordset(cn, rs, BuildPostQuery({}), old));
    EXPECT_TRUE(old);
    EXPECT_EQ(env.boxes().count(), 0);

    const QString current = env.dataFolder() + "/dbPost_Seoul.mdb";
    ASSERT_TRUE(WriteRegionDb(current, {}));
    ASSERT_TRUE(ZipDBConnect(cn, current, ""));
    old = false;
    // On a current file a bad statement shows the engine's error box, old stays false and rs is
    // left empty.
    EXPECT_FALSE(ZipOpenRecordset(cn, rs, "SELECT nosuch FROM Post", old));
    EXPECT_FALSE(old);
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_EQ(env.boxes().last().title, "ERROR");
    EXPECT_TRUE(env.boxes().last().text.endsWith("\rSELECT nosuch FROM Post"));
    EXPECT_FALSE(rs);
}

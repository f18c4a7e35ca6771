// The plain-text pay statement: its layout, the byte widths of its amount fields in code page 949,
// CR LF line ends, and the record query behind it.
#include "ChildRun.h"
#include "SmallDisk.h"
#include "StatementLists.h"
#include "TestEnv.h"
#include "builders/PayListBuilders.h"
#include "core/text/AnsiText.h"
#include "reports/PayStatementText.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kw::reports;

namespace {

const QString kRule(55, '-');

StatementData sample()
{
    StatementData d;
    d.hname = "홍길동";
    d.nameCell = "홍길동";
    d.sdate = "2024-03";
    d.spaydate = "2024-03-25";
    d.email = "hong@kw.kr";
    d.staffIn = "2020-01-02";
    d.birth = "1990-05-05";
    d.deptName = "영업부";
    d.positionName = "과장";
    d.paynum = 1;
    d.basicmon = 2000000;
    d.basicost = 2000000;
    d.sacost = 300000;
    d.saBigo = "설 상여";
    d.sucost = 150000;
    d.freecost = 200000;
    d.tocost = 2650000;
    d.bagocost = 90000;
    d.sugocost = 30000;
    d.gocost = 120000;
    d.recost = 2530000;
    d.workingDays = 22;
    d.workingTimes = 209.5;
    d.extensionTimes = 8.5;
    d.notice = "감사합니다.";
    d.lines = {
        {8, "직책수당", "직책별", 100000, 0, 0, 1, 1},
        {9, "연장", "", 50000, 0, 0, 1, 0},
        {10, "식대", "", 200000, 0, 1, 1, 0},
        {2, "국민연금", "기준소득월액*4.5%", 90000, 1, 0, 1, 0},
        {5, "소득세", "", 30000, 1, 0, 1, 0},
    };
    return d;
}

const QStringList kExpected = {
    "[홍길동]\t2024-03명세서",
    "",
    "-급여지급일:2024-03-25",
    "",
    kRule,
    "-사원명:홍길동\t    -E메일 :hong@kw.kr",
    "-부서명:영업부\t    -입사일:2020-01-02",
    "-직  위:과장\t    -생년월일:1990-05-05",
    kRule,
    "-근로시간",
    "-근  로  일  수:          22",
    "-총  근로시간수:         210",
    "-연장근로시간수:           8",
    "-야간근로시간수:           0",
    "-휴일근로시간수:           0",
    "-통  상  시  급:      10,024",
    kRule,
    "-급여내역",
    "-월급:\t\t   2,000,000",
    "-급여:\t\t   2,000,000",
    kRule,
    "-수당내역",
    "1.상여금:\t     300,000",
    " -상여금 메모:\t설 상여",
    "2.직책수당:\t     100,000\t[직책별]",
    "3.연장:\t\t      50,000",
    "▶수당합계:\t     450,000",
    kRule,
    "-비과세내역",
    "1.식대:\t\t     200,000",
    "▶비과세합계:\t     200,000",
    kRule,
    "▶급여합계:\t   2,650,000",
    kRule,
    "-공제내역",
    "1.국민연금:\t      90,000\t[기준소득월액*4.5%]",
    "2.소득세:\t      30,000\t[]",
    "-기본공제합계:\t      90,000",
    "-수당공제합계:\t      30,000",
    "▶공제합계:\t    -120,000",
    kRule,
    "▶실지급액:\t   2,530,000",
    kRule,
    "",
    "감사합니다.",
};

} // namespace

TEST(PayStatement, GoldenBytes)
{
    const QByteArray bytes = StatementFileBytes(BuildPayStatementLines(sample(), false));
    // The first line byte by byte: Hangul in UTF-8, TAB, CR LF.
    EXPECT_EQ(bytes.left(30).toHex(' '),
              "5b ed 99 8d ea b8 b8 eb 8f 99 5d 09 32 30 32 34 2d 30 33 eb aa 85 ec 84 b8 ec 84 9c 0d 0a");
    EXPECT_EQ(QString::fromUtf8(bytes), kExpected.join("\r\n") + "\r\n");
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));   // every line ends in CR LF
    EXPECT_EQ(bytes.count("\r\n"), kExpected.size());
}

TEST(PayStatement, SectionsByRecord)
{
    StatementData d = sample();
    // An incentive and outside-paid amounts; hourly pay has no ordinary-wage line.
    d.bocost = 10000;
    d.comcost = 25000;
    d.paynum = 2;
    d.basictime = 9860;
    d.lines.push_back({11, "경조", "", 25000, 1, 2, 0, 0});
    const QStringList lines = BuildPayStatementLines(d, false);
    EXPECT_TRUE(lines.contains("2.보너스:;      10,000"));
    EXPECT_TRUE(lines.contains("3.직책수당:;     100,000;[직책별]"));
    EXPECT_TRUE(lines.contains("-시급:;;       9,860"));
    EXPECT_FALSE(lines.join("|").contains("통  상  시  급"));
    const int outside = lines.indexOf("-미공제내역");
    ASSERT_GT(outside, 0);
    EXPECT_EQ(lines[outside + 1], "1.경조:;;      25,000");
    EXPECT_EQ(lines[outside + 2], "▶미공제합계:;      25,000");
    EXPECT_EQ(lines[outside + 3], kRule);
    EXPECT_EQ(lines[outside + 4], "▶실지급액:;   2,530,000");

    // Annual pay: the divisor for every company, the retirement remark for the one company.
    d.paynum = 0;
    d.payyear = 36000000;
    d.yeardiv = "13";
    d.inRetirePay = 1;
    EXPECT_TRUE(BuildPayStatementLines(d, false).contains("-연봉:;;  36,000,000;분모:1/13"));
    EXPECT_TRUE(BuildPayStatementLines(d, true).contains("-연봉(월급):;  36,000,000;(퇴직금포함지급)"));
    d.inRetirePay = 0;
    EXPECT_TRUE(BuildPayStatementLines(d, true).contains("-연봉(월급):;  36,000,000;(퇴직금별도)"));

    // No bonus: the first allowance is number 1. An empty notice ends with the rule and two empty lines.
    d = sample();
    d.sacost = 0;
    d.notice.clear();
    const QStringList plain = BuildPayStatementLines(d, false);
    EXPECT_TRUE(plain.contains("1.직책수당:;     100,000;[직책별]"));
    EXPECT_FALSE(plain.join("|").contains("상여금 메모"));
    EXPECT_EQ(plain.mid(plain.size() - 3), QStringList({kRule, "", ""}));
}

// Every allowance the record pays stands in a list and every list adds up to its total: type 4
// (all but the national pension) and type 3 (income tax and employment insurance only) under
// 수당내역, type 3 taken out of the non-taxable total that the record counts it in, and the
// national pension not deducted on a type-4 allowance under 미공제내역.
TEST(PayStatement, EveryListAddsUpToItsTotal)
{
    StatementData d = sample();
    d.lines.insert(2, {12, "연구수당", "", 50000, 0, 4, 1, 0});
    d.lines.insert(3, {13, "자격수당", "자격별", 30000, 0, 3, 1, 0});
    d.lines.push_back({11, "경조", "", 25000, 0, 2, 0, 0});
    // Stored as the pay window stores them: types 0 and 4 in sucost, 1 and 3 in freecost, the line
    // paid outside and the pension difference of 연구수당 (2,250) in comcost.
    d.sucost = 200000;
    d.freecost = 230000;
    d.tocost = 2730000;
    d.comcost = 27250;
    d.recost = 2637250;
    const QStringList lines = BuildPayStatementLines(d, false);
    EXPECT_TRUE(lines.contains("4.연구수당:;      50,000"));
    EXPECT_TRUE(lines.contains("5.자격수당:;      30,000;[자격별]"));
    EXPECT_TRUE(lines.contains("2.국민연금 미공제:;       2,250"));
    const struct {
        const char* heading;
        const char* total;
        QStringList names;
        double amount;
    } lists[] = {
        {"-수당내역", "▶수당합계:", {"상여금", "직책수당", "연장", "연구수당", "자격수당"}, 530000},
        {"-비과세내역", "▶비과세합계:", {"식대"}, 200000},
        {"-미공제내역", "▶미공제합계:", {"경조", "국민연금 미공제"}, 27250},
    };
    double paid = d.basicost;
    for (const auto& l : lists) {
        SCOPED_TRACE(l.heading);
        const kwtest::StatementList list = kwtest::ReadStatementList(lines, l.heading, l.total);
        ASSERT_TRUE(list.found);
        EXPECT_EQ(list.names, l.names) << list.names.join(QLatin1Char('/')).toStdString();
        EXPECT_EQ(list.sum, l.amount);
        EXPECT_EQ(list.total, l.amount);
        if (QString(l.heading) != "-미공제내역") paid += list.total;
    }
    EXPECT_EQ(paid, d.tocost);   // 급여, 수당합계 and 비과세합계 make 급여합계
}

TEST(PayStatement, AmountFieldWidths)
{
    EXPECT_EQ(StatementAmount(123456), "     123,456");
    EXPECT_EQ(StatementAmount(-5), "          -5");
    EXPECT_EQ(StatementAmount(2.5), "           2");
    // Wider than the field: written whole, not cut.
    EXPECT_EQ(StatementAmount(1234567890), "1,234,567,890");
}

TEST(PayStatement, RecordQueryAndFile)
{
    TestEnv env(true);
    const long dept = PaySeed::department("영업부");
    const long pos = PaySeed::position("과장");
    PaySeed::Staff s;
    s.name = "홍길동";
    s.station = dept;
    s.promotion = pos;
    s.email = "hong@kw.kr";
    s.basicmon = 2000000;
    s.regularpay = 1;
    const long staff = PaySeed::staff(s);
    const long duty = PaySeed::account("직책수당", 0, 0, "직책별", 1);
    PaySeed::Pay p;
    p.staffCode = staff;
    p.sdate = "2024-03";
    p.basicost = 2000000;
    p.sucost = 100000;
    p.tocost = 2100000;
    p.gocost = 90000;
    p.recost = 2010000;
    p.workingTimes = 209;
    p.lines = {{duty, 100000, 0, 0}, {2, 90000, 1, 0, 4.5}};
    const long code = PaySeed::pay(p);
    PaySeed::notice("알림;말");

    StatementData d;
    ASSERT_TRUE(LoadStatementData(code, d));
    EXPECT_EQ(d.hname, "홍길동");
    EXPECT_EQ(d.deptName, "영업부");
    EXPECT_EQ(d.positionName, "과장");
    ASSERT_EQ(d.lines.size(), 2);
    EXPECT_EQ(d.lines[0].name, "직책수당");
    EXPECT_EQ(d.lines[0].rule, "직책별");
    EXPECT_EQ(d.lines[0].accountRegularPay, 1);
    EXPECT_EQ(d.lines[1].name, "국민연금");
    EXPECT_EQ(d.notice, "알림;말");
    d.nameCell = d.hname;
    const QStringList lines = BuildPayStatementLines(d, false);
    EXPECT_TRUE(lines.contains("-통  상  시  급:      10,048"));   // (2,000,000 + 100,000) / 209

    const QString path = PayStatementPath();
    ASSERT_TRUE(WriteStatementFile(path, lines));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.endsWith(QStringLiteral("알림\t말\r\n").toUtf8()));   // ";" in the notice splits it

    // A record without lines loads with no line; a record that is gone does not load.
    StatementData noLines;
    PaySeed::Pay bare;
    bare.staffCode = staff;
    bare.sdate = "2024-04";
    bare.basicost = 900000;
    const long bareCode = PaySeed::pay(bare);
    ASSERT_TRUE(LoadStatementData(bareCode, noLines));
    EXPECT_EQ(noLines.hname, "홍길동");
    EXPECT_EQ(noLines.deptName, "영업부");
    EXPECT_EQ(noLines.basicost, 900000);
    EXPECT_TRUE(noLines.lines.isEmpty());
    StatementData none;
    EXPECT_FALSE(LoadStatementData(bareCode + 1000, none));
}

// The statement file onto a disk with 4 KB free: the reason names the full disk, and no part of the
// file is left.
TEST(PayStatementFile, AFileThatFillsTheDiskSaysSoAndLeavesNothing)
{
    kwtest::SmallDisk disk(4096);
    if (!disk.available()) GTEST_SKIP() << disk.why().toStdString();
    TestEnv env;
    const QString path = disk.filePath("명세서.txt");
    QStringList lines = BuildPayStatementLines(sample(), false);
    while (StatementFileBytes(lines).size() <= 8192)
        lines += lines;
    QString error;
    EXPECT_FALSE(WriteStatementFile(path, lines, &error));
    EXPECT_EQ(error, "디스크 공간이 부족하여 파일을 쓸 수 없습니다.\r\n" + kw::ui::nameInText(path));
    EXPECT_TRUE(disk.entries().isEmpty()) << disk.entries().join(' ').toStdString();
}

// The statement written by a clerk (user 65534, in a child: the tests run as root) over a 명세서.txt
// made read-only, and over one reached through two links: the read-only file is not removed first
// and written anew but kept with its bytes and permissions, the clerk told which file; the linked one
// is written at the end of the chain with both links kept, where the old file was removed and a plain
// file took the link's place.
TEST(PayStatementFile, AReadOnlyFileIsKeptAndALinkedOneWrittenThroughItsLinks)
{
    constexpr uid_t kClerk = 65534;
    const QByteArray old = "[이전]\r\n";
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "read-only" : "chain of two links");
        QTemporaryDir root;
        ASSERT_EQ(::chmod(QFile::encodeName(root.path()).constData(), 0755), 0);
        const QString folder = root.filePath("program");
        const QString path = folder + "/명세서.txt";
        const QString real = readOnly ? path : folder + "/real/명세서.txt";
        for (const QString& f : {folder, folder + "/mid", folder + "/real"}) {
            ASSERT_TRUE(QDir().mkpath(f));
            ASSERT_EQ(::chown(QFile::encodeName(f).constData(), kClerk, kClerk), 0);
        }
        if (!readOnly) {
            ASSERT_TRUE(QFile::link("../real/명세서.txt", folder + "/mid/link2"));
            ASSERT_TRUE(QFile::link("mid/link2", path));
        }
        {
            QFile f(real);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(old);
        }
        ASSERT_EQ(::chown(QFile::encodeName(real).constData(), kClerk, kClerk), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), readOnly ? 0444 : 0640), 0);

        const QStringList lines = BuildPayStatementLines(sample(), false);
        const ChildRun run = runInChild([&](QByteArray& said) {
            if (::setgroups(0, nullptr) != 0 || ::setresgid(kClerk, kClerk, kClerk) != 0 || ::setresuid(kClerk, kClerk, kClerk) != 0) {
                said = "SKIP";
                return 0;
            }
            QString error;
            said = (WriteStatementFile(path, lines, &error) ? QStringLiteral("OK") : error).toUtf8();
            return 0;
        });
        ASSERT_TRUE(run.ended);
        if (run.said == "SKIP") GTEST_SKIP() << "can't work as another user here";
        QFile f(real);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &st), 0);
        if (readOnly) {
            EXPECT_TRUE(QString::fromUtf8(run.said).startsWith("파일을 쓸 수 없습니다.\r\n" + kw::ui::nameInText(path))) << run.said.constData();
            EXPECT_EQ(f.readAll(), old);
            EXPECT_EQ(st.st_mode & 07777, 0444u);
        } else {
            EXPECT_EQ(run.said, "OK");
            EXPECT_EQ(f.readAll(), StatementFileBytes(lines));
            EXPECT_EQ(st.st_mode & 07777, 0640u);
            EXPECT_EQ(QFile::symLinkTarget(path).toStdString(), (folder + "/mid/link2").toStdString());
            EXPECT_EQ(QFile::symLinkTarget(folder + "/mid/link2").toStdString(), real.toStdString());
        }
        EXPECT_EQ(QDir(QFileInfo(real).path()).entryList(QDir::Files | QDir::Hidden), QStringList{"명세서.txt"});
    }
}

// At 금액소수점수 0 a month held with half won (saved at 1 decimal, the option lowered since) is
// written as the windows show it, each half the next won away from zero; hours stay whole with halves
// to the even neighbour.
TEST(PayStatement, HalfWonHeldAtNoDecimalsRoundAsTheWindowsShowThem)
{
    StatementData d = sample();
    d.basicost = 2'000'000.5;
    d.tocost = 2'650'000.5;
    d.recost = 2'530'000.5;
    const QStringList lines = BuildPayStatementLines(d, false, 0);
    for (const char* line : {"-급여:;;   2,000,001", "▶급여합계:;   2,650,001", "▶실지급액:;   2,530,001",
                             "-총  근로시간수:         210", "-연장근로시간수:           8"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line;
}

// The text builder, the JSON reader and writer, and the list file of the text-message hand-off.
#include "TestEnv.h"
#include "core/text/AnsiText.h"
#include "online/cStringBuilder.h"
#include "online/json.h"
#include "online/modSMSLink.h"
#include "online/SmsSearch.h"
#include <QFile>
#include <chrono>
#include <future>
#include "SmallDisk.h"
#include <gtest/gtest.h>

using namespace kw::online;

namespace {

// A new builder holds nothing and allocates no buffer until the first Append, which takes one
// whole 8192-character chunk even for three characters.
TEST(StringBuilder, GrowsInChunksAndEditsInPlace)
{
    cStringBuilder b;
    EXPECT_EQ(b.Length(), 0);
    EXPECT_EQ(b.Capacity(), 0);
    EXPECT_EQ(b.ChunkSize(), 8192);
    EXPECT_EQ(b.toString(), QString());
    b.Append(QStringLiteral("abc"));
    EXPECT_EQ(b.Capacity(), 8192);
    EXPECT_EQ(b.toString(), QStringLiteral("abc"));

    cStringBuilder c;
    EXPECT_FALSE(c.setChunkSize(0));   // refused: the buffer could never grow
    ASSERT_TRUE(c.setChunkSize(4));
    c.Append(QStringLiteral("0123456789"));
    // With 4-character chunks, ten characters need three chunks, so the capacity is 3 × 4 = 12
    // rather than 10.
    EXPECT_EQ(c.Capacity(), 12);
    c.Insert(0, QStringLiteral("<"));
    // Inserting at Length() is allowed and appends, but Length() + 1 is past the end and throws
    // SubscriptError.
    c.Insert(c.Length(), QStringLiteral(">"));
    EXPECT_EQ(c.toString(), QStringLiteral("<0123456789>"));
    EXPECT_THROW(c.Insert(c.Length() + 1, QStringLiteral("x")), SubscriptError);
    c.Remove(c.Length() - 1, 1);
    EXPECT_EQ(c.toString(), QStringLiteral("<0123456789"));
    // Eleven characters remain, so removing 20 from position 5 would run past the end and throws
    // instead of clipping.
    EXPECT_THROW(c.Remove(5, 20), SubscriptError);
    // Find counts from 1: the '9' in "<0123456789" sits at index 10 from zero, so it is reported
    // as 11, and 0 therefore means not found.
    EXPECT_EQ(c.Find(QStringLiteral("9")), 11);
    c.setTheString(QStringLiteral("abc"));
    // A lowercase "b" is found by searching for "B" at position 2, while the call with the extra
    // arguments 1 and 0 on the next line finds no match and returns 0.
    EXPECT_EQ(c.Find(QStringLiteral("B")), 2);
    EXPECT_EQ(c.Find(QStringLiteral("B"), 1, 0), 0);
    c.AppendNL(QStringLiteral("d"));
    // AppendNL adds the text followed by a CR LF pair.
    EXPECT_EQ(c.toString(), QStringLiteral("abcd\r\n"));

    cStringBuilder h;
    h.HeapMinimize();
    EXPECT_EQ(h.Capacity(), 0);
    h.setChunkSize(10);
    h.Append(QString(25, 'x'));
    h.Remove(0, 22);
    // Twenty-five characters in 10-character chunks take 30, and removing 22 leaves three
    // characters without shrinking the buffer; HeapMinimize then cuts it to the single chunk those
    // three need.
    EXPECT_EQ(h.Capacity(), 30);
    h.HeapMinimize();
    EXPECT_EQ(h.Capacity(), 10);
    EXPECT_EQ(h.toString(), QStringLiteral("xxx"));
}

// Turns a UTF-8 literal, including the Korean text below, into the QString that JSONParse takes.
JsonValue parse(const char* utf8) { return JSONParse(QString::fromUtf8(utf8)); }

TEST(Json, ReadsTheLenientForms)
{
    EXPECT_TRUE(parse("  {}").isDictionary());
    EXPECT_EQ(parse("  {}").count(), 0);
    EXPECT_TRUE(parse("[]").isCollection());
    EXPECT_TRUE(parse("").isEmpty());
    // Text that is no value at all gives the empty value rather than an error.
    EXPECT_TRUE(parse("abc").isEmpty());

    // Keys need no quotes and members need no commas, and a number reads back as the text it was
    // written with.
    const JsonValue o = parse("{a: 1 b: 2}");
    EXPECT_EQ(o[QStringLiteral("a")].toText(), QStringLiteral("1"));
    EXPECT_EQ(o[QStringLiteral("b")].toText(), QStringLiteral("2"));

    const JsonValue q = parse(R"({'k': 'it\'s \\ ok', "u": "\u0041\tB", "q": "\q"})");
    EXPECT_EQ(q[QStringLiteral("k")].toText(), QStringLiteral("it's \\ ok"));
    EXPECT_EQ(q[QStringLiteral("u")].toText(), QStringLiteral("A\tB"));
    EXPECT_EQ(q[QStringLiteral("q")].toText(), QStringLiteral("q"));

    // Block and line comments are skipped, and item() counts from 1, so item(2) is the null
    // between true and 'x'.
    const JsonValue c = parse("/* head */ {\"a\": 1, // tail\n \"b\": [true, null, 'x']\n}");
    EXPECT_EQ(c.count(), 2);
    EXPECT_EQ(c[QStringLiteral("b")].item(2).type(), JsonValue::Null);

    const JsonValue d = parse("{\"a\": 1, \"a\": 2, \"c\": 3}");   // a repeated key ends the object
    EXPECT_EQ(d.count(), 1);
    // The first value of the repeated key is kept, and "c", which comes after the repeat, is never
    // read.
    EXPECT_EQ(d[QStringLiteral("a")].toText(), QStringLiteral("1"));

    const JsonValue n = parse("{\"x\": 1.50, \"y\": 1e3, \"z\": -0.25}");
    EXPECT_EQ(n[QStringLiteral("x")].toText(), QStringLiteral("1.50"));
    // "1.50" keeps its trailing zero, but the exponent form 1e3 is stored as "1000".
    EXPECT_EQ(n[QStringLiteral("y")].toText(), QStringLiteral("1000"));
    // The writer puts a space after each colon but none after commas.
    EXPECT_EQ(JSONToString(n), QStringLiteral("{\"x\": 1.50,\"y\": 1000,\"z\": -0.25}"));
}

TEST(Json, WritesCompactTextThatReadsBackEqual)
{
    JsonValue o = JsonValue::dictionary();
    o.add(QStringLiteral("a"), JsonValue::number(QStringLiteral("1")));
    JsonValue arr = JsonValue::collection();
    arr.append(JsonValue::boolean(true));
    arr.append(JsonValue::null());
    arr.append(JsonValue::text(QStringLiteral("x")));
    o.add(QStringLiteral("b"), arr);
    EXPECT_EQ(JSONToString(o), QStringLiteral("{\"a\": 1,\"b\": [true,null,\"x\"]}"));

    const JsonValue reply = parse(R"({"success": true, "data": {"ver": 12, "servers": [
        {"name": "키웬마스터서버", "host": "10.0.0.1", "extra": {"deep": [1, 2.5, "q\"uo\\te"]}},
        {"name": "키웬SMS서버", "host": "sms.example"}], "note": "줄\n바꿈", "flag": false, "none": null}})");
    const JsonValue& data = reply[QStringLiteral("data")];
    ASSERT_TRUE(data.isDictionary());
    const QString text = JSONToString(data);
    // The embedded quote and backslash come out escaped again, so the written text stays
    // parseable.
    EXPECT_TRUE(text.contains(QStringLiteral("q\\\"uo\\\\te")));
    EXPECT_EQ(JSONParse(text), data);
    // Writing the reparsed value gives the same text, so one round trip reaches a fixed point.
    EXPECT_EQ(JSONToString(JSONParse(text)), text);
}

// Malformed inputs: each must come back, with whatever could be read, well within a time limit.
TEST(Json, MalformedInputsNeverHangOrCrash)
{
    // Two hundred thousand opening brackets test that deep nesting neither overflows nor stalls.
    const std::string deep(200000, '[');
    const char* cases[] = {"{", "[", "{\"a\"", "{\"a\":", "{\"a\": tru", "[tx, nope, fals]", "[1, 2", "{'a': 'open",
                           "{\"a\": \"\\u12\"}", "{a b c d}", "[,,,]", "{,,,}", "/* never closed {", "*/ {}", "[--1]",
                           "[1e99999]", "[99999999999999999999999999999999]", "{\"k\" x: 1}", "[\"\\", "{:}", "{]",
                           "[nnnn]", "((((", "{\"a\": [}", deep.c_str()};
    for (const char* c : cases) {
        // Each case runs on its own thread so that a parser stuck in a loop shows up as a timeout
        // instead of stopping the whole test run.
        auto job = std::async(std::launch::async, [c] {
            const JsonValue v = JSONParse(QString::fromUtf8(c));
            // Writing out whatever partial value was read checks that the writer also copes with
            // it.
            return JSONToString(v).size() >= 0;
        });
        // Only the first 40 characters are printed, which keeps the message short for the deep
        // case.
        ASSERT_EQ(job.wait_for(std::chrono::seconds(5)), std::future_status::ready) << std::string(c).substr(0, 40);
        EXPECT_TRUE(job.get());
    }
    EXPECT_EQ(parse("[tx, 1]").count(), 1);                  // a value that reads nothing ends the array
    const JsonValue open = parse("[1, 2");                   // the last number reaches the end: the empty value
    ASSERT_EQ(open.count(), 2);
    EXPECT_TRUE(open.item(2).isEmpty());
    // The empty value is written as null so the text can be read back.
    EXPECT_EQ(JSONToString(open), QStringLiteral("[1,null]"));   // and it is written readably
    // A closed quote without a colon ends the key there; the value is read where the key ended.
    EXPECT_EQ(parse("{\"k\" 1}")[QStringLiteral("k")].toText(), QStringLiteral("1"));
    EXPECT_EQ(parse("{\"k\" x: 1}").count(), 0);             // "x" is no value: the object ends
}

TEST(SmsList, FileHoldsOneLinePerNumberInCodePage949)
{
    TestEnv env;
    const QString path = env.programFolder() + QStringLiteral("/ExternTelNo.txt");
    // The rows cover an unchecked entry, a name with a semicolon, two numbers in one field, and an
    // empty number.
    const QList<TelRow> rows = {{true, QStringLiteral("가나"), QStringLiteral("111")},
                                {false, QStringLiteral("빠짐"), QStringLiteral("999")},
                                {true, QStringLiteral("다;라"), QStringLiteral("222, 333")},
                                {true, QStringLiteral("빈칸"), QString()}};
    ASSERT_TRUE(CreateTelListFile(rows, path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The unchecked row and the row without a number give no line, the semicolon is taken out of
    // the name, and each comma-separated number gets its own CR LF line, all encoded through
    // toAnsi.
    EXPECT_EQ(f.readAll(), kw::text::toAnsi(QStringLiteral("가나,111\r\n다라,222\r\n다라,333\r\n")));
    // A list without duplicates is written without showing any box.
    EXPECT_EQ(env.boxes().count(), 0);

    // A leading comma keeps the field whole, while spaces around the parts and an empty trailing
    // part are dropped.
    EXPECT_EQ(SplitTelNumbers(QStringLiteral(",010")), QStringList{QStringLiteral(",010")});
    EXPECT_EQ(SplitTelNumbers(QStringLiteral("010 , 011,")), (QStringList{QStringLiteral("010"), QStringLiteral("011")}));
}

// A list that does not fit on the disk: the procedure's box names the full disk, and no part of a
// list is left for the SMS program to send.
TEST(SmsList, AListThatFillsTheDiskLeavesNoFile)
{
    // A 4096-byte volume is far too small for 400 rows, and the test is skipped where such a
    // volume cannot be made.
    kwtest::SmallDisk disk(4096);
    if (!disk.available()) GTEST_SKIP() << disk.why().toStdString();
    TestEnv env;
    QList<TelRow> rows;
    for (int i = 0; i < 400; ++i)
        rows.push_back({true, QStringLiteral("사원%1").arg(i), QStringLiteral("010-%1").arg(10000000 + i)});
    const QString path = disk.filePath(QStringLiteral("ExternTelNo.txt"));
    EXPECT_FALSE(CreateTelListFile(rows, path));
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_TRUE(env.boxes().last().text.contains(QStringLiteral("디스크 공간이 부족하여 파일을 쓸 수 없습니다.")))
        << env.boxes().last().text.toStdString();
    // The volume must hold no file at all afterwards, not even a truncated list.
    EXPECT_TRUE(disk.entries().isEmpty()) << disk.entries().join(QLatin1Char(' ')).toStdString();
}

TEST(SmsList, DuplicatesAreAskedAboutOnce)
{
    TestEnv env;
    const QString path = env.programFolder() + QStringLiteral("/ExternTelNo.txt");
    const QList<TelRow> rows = {{true, QStringLiteral("갑"), QStringLiteral("010")},
                                {true, QStringLiteral("을"), QStringLiteral("010")},
                                {true, QStringLiteral("병"), QStringLiteral("010, 011")}};
    const auto lines = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return kw::text::fromAnsi(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    };
    // Each queued value is the answer given to the next box, using the standard Yes, No and Cancel
    // result codes.
    env.boxes().queue(6);   // Yes: drop the duplicates
    ASSERT_TRUE(CreateTelListFile(rows, path));
    // With Yes, the "010" of the second and third rows is dropped as already listed, so only the
    // third row's "011" is added.
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("갑,010"), QStringLiteral("병,011")}));
    EXPECT_EQ(env.boxes().count(), 1);
    env.boxes().queue(7);   // No: every number, duplicates too
    ASSERT_TRUE(CreateTelListFile(rows, path));
    // With No, all four numbers are written: three copies of "010" and one "011".
    EXPECT_EQ(lines().size(), 4);
    EXPECT_EQ(env.boxes().count(), 2);
    env.boxes().queue(2);   // Cancel: no list is left
    EXPECT_FALSE(CreateTelListFile(rows, path));
    // Cancel returns false and also deletes the list written by the previous call.
    EXPECT_FALSE(QFile::exists(path));
}

TEST(SmsSearch, FiltersBuildSafeStatements)
{
    SmsFilter f;
    // By default, leavers are filtered out by requiring an empty staff_out.
    EXPECT_TRUE(BuildSmsQuery(f).sql.contains(QStringLiteral("s.staff_out = ''")));
    f.excludeLeavers = false;
    EXPECT_FALSE(BuildSmsQuery(f).sql.contains(QStringLiteral("staff_out = ''")));
    f.kind = 2;
    f.field = 1;
    f.text = QStringLiteral("O'Neil");
    kw::core::BoundQuery q = BuildSmsQuery(f);
    EXPECT_TRUE(q.sql.contains(QStringLiteral("s.hname Like '%' || ?1 || '%'")));
    // The search text, with its quote, is passed only as a bound value and never put into the
    // statement text.
    EXPECT_EQ(q.values, QVariantList{f.text});
    f.kind = 3;
    f.period = 4;
    f.from = QStringLiteral("2024-12-20");
    f.to = QStringLiteral("2025-01-10");
    q = BuildSmsQuery(f);
    EXPECT_TRUE(q.sql.contains(QStringLiteral("MID(s.birth, 6, 5) >= ? OR MID(s.birth, 6, 5) <= ?")));
    // Only the month-day part of each date is bound, and the two bounds are joined with OR, so a
    // birthday matches if it is on or after 12-20 or on or before 01-10.
    EXPECT_EQ(q.values, QVariantList({"12-20", "01-10"}));
    f.period = 1;
    q = BuildSmsQuery(f);
    EXPECT_TRUE(q.sql.contains(QStringLiteral("s.staff_in BETWEEN ? AND ?")));
    // Period 1 compares the full joining dates with BETWEEN.
    EXPECT_EQ(q.values, QVariantList({"2024-12-20", "2025-01-10"}));
    f.kind = 4;
    f.amountKind = 3;
    f.month = QStringLiteral("2024-05");
    f.amount = 1000000;
    q = BuildSmsQuery(f);
    EXPECT_TRUE(q.sql.contains(QStringLiteral("AND sdate = ? AND p.sucost + p.sacost + p.bocost >= ?")));
    // The three cost columns are added together and compared with the amount, which is bound as a
    // double.
    EXPECT_EQ(q.values, QVariantList({"2024-05", 1000000.0}));
}

} // namespace

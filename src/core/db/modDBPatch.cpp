#include "core/db/modDBPatch.h"
#include "core/AppState.h"
#include "core/db/DBIndexes.h"
#include "core/db/PensionGrades.h"
#include "core/db/modSQLLog.h"

#include "core/db/modMDB_Func.h"
#include "core/db/modMainMy_Function.h"
#include "core/db/modOptions.h"
#include "core/modGlobal.h"
#include "core/modMsgBox.h"
#include "core/text/VbConv.h"
#include "platform/db/AccessSql.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/msg/MsgBox.h"
#include "platform/os/Clock.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <cmath>
#include <limits>

std::function<bool(QString&)>& g_fnAutoCopyOldVerDB = kw::detail::theAppState.autoCopyOldVerDB;

const UpgradeColumn kUpgradeColumns[] = {
    // 2: statutory flags and order of the pay accounts; long-term care.
    {2, "gejung", "isystem", dbColLong, 0, "UPDATE gejung SET isystem = 0 WHERE isystem IS NULL"},
    {2, "gejung", "iord", dbColLong, 0, "UPDATE gejung SET iord = 0 WHERE iord IS NULL"},
    {2, "staff", "yoyang", dbColDouble, 0, "UPDATE staff SET yoyang = 0 WHERE yoyang IS NULL"},
    {3, "Staff", "QuitJob", dbColTinyInt, 0, nullptr},
    {5, "staff", "in_retire_pay", dbColTinyInt, 0, nullptr},
    {6, "paylist", "sa_bigo", dbColVarChar, 200, nullptr},
    {8, "staff", "notax1", dbColDouble, 0, nullptr},
    {8, "staff", "notax2", dbColDouble, 0, nullptr},
    {8, "staff", "notax3", dbColDouble, 0, nullptr},
    {9, "staff", "notax4", dbColDouble, 0, nullptr},
    {9, "staff", "notax5", dbColDouble, 0, nullptr},
    {9, "staff", "notax6", dbColDouble, 0, nullptr},
    {9, "staff", "notax7", dbColDouble, 0, nullptr},
    {9, "staff", "notax8", dbColDouble, 0, nullptr},
    {9, "staff", "notax9", dbColDouble, 0, nullptr},
    {9, "staff", "notax10", dbColDouble, 0, nullptr},
    {10, "paylist", "emaildate", dbColVarChar, 10, nullptr},
    {12, "paylist", "working_days", dbColDouble, 0, nullptr},
    {12, "paylist", "working_times", dbColDouble, 0, nullptr},
    {12, "paylist", "extension_times", dbColDouble, 0, nullptr},
    {12, "paylist", "night_times", dbColDouble, 0, nullptr},
    {12, "paylist", "holiday_times", dbColDouble, 0, nullptr},
    {13, "staff", "regularpay", dbColTinyInt, 0, nullptr},
    {13, "gejung", "regularpay", dbColTinyInt, 0, nullptr},
    {14, "gejung", "specificationhidden", dbColTinyInt, 0, nullptr},
    {15, "staff", "thismonthyn", dbColTinyInt, 0, nullptr},
    {15, "staff", "thismonthtotal", dbColDouble, 0, nullptr},
    // 18: how a pay month's statutory deductions were made (0 not recorded, 1 computed, 2 typed).
    {18, "paylist", "gocalcmode", dbColTinyInt, 0, nullptr},
};
const int kUpgradeColumnCount = int(std::size(kUpgradeColumns));

bool UpgradeAddsColumn(const QString& table, const QString& column, int version)
{
    for (const UpgradeColumn& c : kUpgradeColumns)
        if (version < c.step && table.compare(QLatin1String(c.table), Qt::CaseInsensitive) == 0 &&
            column.compare(QLatin1String(c.column), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

namespace {

const QString kPatchModule = QStringLiteral("modMain_dbPatch");
const QString kUpdateModule = QStringLiteral("modDBUpdate_ADO");

// Failures of the statements of one upgrade run: ExecuteSQL writes one line per failing statement
// here ("number<TAB>description<TAB>statement"), without a box of its own; the run then knows not
// to store the new version, and the user gets one message for the whole run.
QString* s_patchFailures = nullptr;
// The failures of a run inside the caller's transaction, shown by the caller once it is undone.
QString s_failedRun;

// Runs `run` with the stream of the run's failure lines while the upgrade collects them (the
// statement then shows no box), else with none (a failing statement shows its box).
template <class Run>
void WithPatchFailures(Run&& run)
{
    if (!s_patchFailures) {
        run(nullptr);
        return;
    }
    QTextStream failures(s_patchFailures);
    run(&failures);
}

void RunPatchSQL(const QString& sql)
{
    WithPatchFailures([&](QTextStream* failures) { ExecuteSQL(sql, failures != nullptr, false, failures); });
}

// The same for a statement with values bound to its placeholders.
void RunBoundPatchSQL(const QString& sql, const QVariantList& values)
{
    WithPatchFailures([&](QTextStream* failures) { ExecuteBoundSQL(sql, values, failures != nullptr, false, failures); });
}

// The one message of a failed upgrade: which file, whether the data was left as it was, and the
// first failure (the statements themselves stay in the SQL log).
void ShowFailedUpgrade(const QString& failures, bool undone)
{
    QStringList lines;
    for (QString line : failures.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (!line.isEmpty()) lines << line;
    }
    QString first;
    if (!lines.isEmpty()) {
        const QStringList f = lines.first().split(QLatin1Char('\t'));
        first = QStringLiteral("Error ") + f.value(0) + QStringLiteral(" (") + f.value(1) + QLatin1Char(')');
    }
    QString text = QStringLiteral("데이터베이스를 새 버전으로 바꾸지 못했습니다.");
    if (undone) text += QStringLiteral(" 데이터는 바뀌지 않았습니다.");
    text += QStringLiteral("\r\n다음에 프로그램을 시작하면 다시 시도합니다. 같은 메시지가 계속되면 고객센터에 문의하세요.\r\n\r\n") +
            (g_cnMain ? g_cnMain->path() : QString()) + QStringLiteral("\r\n\r\n") +
            QStringLiteral("실패한 명령 %1개: ").arg(lines.size()) + first;
    kw::ui::msgBox(text, kw::ui::Buttons::OK, kw::ui::Icon::Exclamation, g_sAppTitle);
}

QString Quoted(const QString& name) { return QLatin1Char('`') + name + QLatin1Char('`'); }

bool IsNullDefault(const QVariant& v) { return !v.isValid() || v.isNull(); }

QString DefaultText(const QVariant& v)
{
    if (IsNullDefault(v)) return QStringLiteral("NULL");
    return v.toString();
}

// A text default that is empty or made of double quotes only becomes the engine's empty-text
// literal, two double quotes.
void NormaliseTextDefault(QVariant& defaultValue)
{
    if (IsNullDefault(defaultValue)) return;
    const QString text = defaultValue.toString();
    bool onlyQuotes = true;
    for (const QChar c : text)
        if (c != QLatin1Char('"')) { onlyQuotes = false; break; }
    if (onlyQuotes) defaultValue = QStringLiteral("\"\"");
}

// The SQL type word of a type number and the value DEF_UPDATE fills Nulls with (bound; Null for a
// Null default). addColumn: DATE and TINYINT exist only for DBAddColumn.
void ColumnType(long typeNo, long& size, QVariant& defaultValue, bool addColumn, QString& type, QVariant& fill)
{
    type.clear();
    fill = QVariant();
    switch (typeNo) {
    case dbColSmallInt: type = QStringLiteral("SMALLINT"); break;
    case dbColLong: type = QStringLiteral("LONG"); break;
    case dbColDouble: type = QStringLiteral("DOUBLE"); break;
    case dbColVarChar:
        if (size == 0) size = 255;
        type = QStringLiteral("VARCHAR(%1)").arg(size);
        break;
    case dbColText: type = QStringLiteral("TEXT"); break;
    case dbColDate:
        if (addColumn) type = QStringLiteral("DATE");
        break;
    case dbColTinyInt:
        if (addColumn) type = QStringLiteral("TINYINT");
        break;
    default: break;
    }
    if (type.isEmpty()) return;
    switch (typeNo) {
    case dbColVarChar:
    case dbColText:
        NormaliseTextDefault(defaultValue);
        fill = QStringLiteral("");
        break;
    case dbColDate: fill = QStringLiteral(""); break;
    default: fill = IsNullDefault(defaultValue) ? QVariant() : defaultValue; break;
    }
}

// The schema version as stored: the whole number its text begins with, 0 for none.
long StoredVersion(const QString& text)
{
    const double v = std::trunc(kw::db::valOfText(text));
    if (!std::isfinite(v)) return 0;
    if (v > double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v < double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return long(v);
}

// The step-12 allowance accounts go in only when no account has that name yet, so a step that
// runs again (after a failed run) adds no duplicates.
void InsertAccountOnce(const QString& name, const QString& rule)
{
    if (GetRecordCount(QStringLiteral("gejung"), QStringLiteral("slist = ?"), {name}) > 0)
        return;
    RunBoundPatchSQL(QStringLiteral("INSERT INTO gejung (slist, bigo) VALUES (?, ?)"), {name, rule});
}

// Appends lines to the upgrade's log (<log folder>/DBPatch.log), each with the time of the run.
// A log that can't be written costs nothing but the log.
void WritePatchLog(const QStringList& lines)
{
    if (lines.isEmpty()) return;
    QDir().mkpath(SQLLogFolder());
    QFile f;
    if (!OpenLogForAppend(f, QDir(SQLLogFolder()).filePath(QStringLiteral("DBPatch.log")))) return;
    QTextStream out(&f);
    const QString stamp = kw::os::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QString file = g_cnMain ? g_cnMain->path() : QString();
    for (const QString& line : lines) out << stamp << QLatin1Char('\t') << file << QLatin1Char('\t') << line << '\n';
}

// A failure of a statement the upgrade runs itself, counted as ExecuteSQL counts its own.
void RecordPatchFailure(const kw::db::DbError& e, const QString& sql)
{
    if (s_patchFailures) {
        QTextStream(s_patchFailures) << e.number << '\t' << QString(e.description).replace(QLatin1Char('\n'), QLatin1Char(' '))
                                     << '\t' << QString(sql).replace(QLatin1Char('\n'), QLatin1Char(' ')) << '\n';
    }
}

// Step 16: the indexes of the main database. A unique index whose key the rows hold more than
// once is left out, and those rows go to the upgrade's log; the saves refuse a second record
// themselves, so the database works the same without it.
void AddIndexes()
{
    QStringList log;
    for (const kw::dbindex::IndexDef& index : kw::dbindex::kMainIndexes) {
        const QString name = QString::fromUtf8(index.name);
        if (index.unique && g_cnMain) {
            const QString sql = QString::fromStdString(kw::dbindex::DuplicateKeysSql(index));
            kw::db::DbError err;
            const RecordsetPtr rs = g_cnMain->query(sql, &err);
            if (!rs) {
                RecordPatchFailure(err, sql);
                continue;
            }
            if (!rs->eof()) {
                const QStringList columns = QString::fromUtf8(index.columns).split(QStringLiteral(", "));
                for (; !rs->eof(); rs->moveNext()) {
                    QStringList key;
                    for (const QString& c : columns) key << rs->text(c);
                    log << QStringLiteral("고유 색인 %1 생략: %2 (%3) = (%4) 중복 %5건, code %6")
                               .arg(name, QString::fromUtf8(index.table), columns.join(QStringLiteral(", ")),
                                    key.join(QStringLiteral(", ")), rs->text(QStringLiteral("n")),
                                    rs->text(QStringLiteral("codes")));
                }
                continue;
            }
        }
        RunPatchSQL(QString::fromStdString(kw::dbindex::CreateIndexSql(index)));
    }
    WritePatchLog(log);
}

// Step 17: the pension grade table in force in place of the one shipped before. Only a table that
// is still the former one, row for row, is replaced; a table the company has edited is its own
// and stays as it is.
void ReplaceFormerPensionGrades()
{
    if (!g_cnMain) return;
    namespace pg = kw::pensiongrades;
    const QString select = QStringLiteral(
        "SELECT code, upcost, downcost, avgcost, staffcost, comcost, tocost, regioncost FROM taxlist ORDER BY code");
    kw::db::DbError err;
    const RecordsetPtr rs = g_cnMain->query(select, &err);
    if (!rs) {
        RecordPatchFailure(err, select);
        return;
    }
    static const char* const columns[] = {"code", "upcost", "downcost", "avgcost", "staffcost", "comcost", "tocost",
                                          "regioncost"};
    size_t n = 0;
    for (; !rs->eof(); rs->moveNext(), ++n) {
        if (n >= std::size(pg::kFormerGrades)) return;
        const pg::Grade& g = pg::kFormerGrades[n];
        const double former[] = {double(g.code), g.upcost, g.downcost, g.avgcost, g.staffcost, g.comcost, g.tocost,
                                 g.regioncost};
        for (int c = 0; c < 8; ++c) {
            const QVariant v = rs->value(QString::fromLatin1(columns[c]));
            bool isNumber = false;
            const double stored = v.isNull() ? std::nan("") : v.toDouble(&isNumber);
            if (!isNumber || stored != former[c]) return;
        }
    }
    if (n != std::size(pg::kFormerGrades)) return;

    QString sql = QStringLiteral("DELETE FROM taxlist");
    try {
        g_cnMain->prepare(sql).execute();
        sql = QStringLiteral("INSERT INTO taxlist (code, upcost, downcost, avgcost, staffcost, comcost, tocost, "
                             "regioncost) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        for (const pg::Grade& g : pg::kShippedGrades) {
            kw::db::Statement st = g_cnMain->prepare(sql);
            st.bind(1, g.code).bind(2, g.upcost).bind(3, g.downcost).bind(4, g.avgcost);
            st.bind(5, g.staffcost).bind(6, g.comcost).bind(7, g.tocost).bind(8, g.regioncost);
            st.execute();
        }
    } catch (const kw::db::DbException& e) {
        RecordPatchFailure(e.error(), sql);
    }
}

// Adds the listed columns of one step, in the list's order.
void AddColumnsOfStep(int step)
{
    for (int i = 0; i < kUpgradeColumnCount; ++i) {
        const UpgradeColumn& c = kUpgradeColumns[i];
        if (c.step != step) continue;
        long size = c.size;
        QVariant defaultValue = c.type == dbColVarChar ? QVariant(QStringLiteral("\"\"")) : QVariant(0);
        DBAddColumn(QString::fromLatin1(c.table), QString::fromLatin1(c.column), c.type, size, defaultValue,
                    c.followUp ? QString::fromLatin1(c.followUp) : QStringLiteral("DEF_UPDATE"));
    }
}

void RunSteps(short from)
{
    // Each step first adds its columns (kUpgradeColumns), then does the rest of its work.
    // 1: the insurance flags become the bit set 1 national pension, 2 health, 4 employment.
    if (from < 1) {
        if (GetRecordCount(QStringLiteral("staff"), QStringLiteral("goyong > 1")) == 0)
            RunPatchSQL(QStringLiteral("UPDATE staff SET goyong = 7 WHERE goyong = 1"));
    }
    // 2: statutory flags and order of the pay accounts, long-term care, staff.yoyang.
    if (from < 2) {
        AddColumnsOfStep(2);
        RunPatchSQL(QStringLiteral("UPDATE gejung SET isystem = 1 WHERE code <= 6"));
        RunPatchSQL(QStringLiteral("UPDATE gejung SET iord = 1 WHERE code = 2"));
        RunPatchSQL(QStringLiteral("UPDATE gejung SET iord = 2 WHERE code = 3"));
        RunPatchSQL(QStringLiteral("UPDATE gejung SET iord = 4 WHERE code = 4"));
        RunPatchSQL(QStringLiteral("UPDATE gejung SET iord = 5 WHERE code = 5"));
        RunPatchSQL(QStringLiteral("UPDATE gejung SET iord = 6 WHERE code = 6"));
        if (GetRecordCount(QStringLiteral("gejung"),
                           QStringLiteral("slist = '요양보험' AND isection = 1 AND isystem = 1")) == 0)
            RunPatchSQL(QStringLiteral(R"(INSERT INTO gejung (slist, isection, ipercent, isystem, iord)
                                          VALUES ('요양보험', 1, 4.05, 1, 3))"));
    }
    // 3: settled leaving.
    if (from < 3) {
        AddColumnsOfStep(3);
        RunPatchSQL(QStringLiteral("UPDATE Staff SET QuitJob = 1 WHERE staff_out <> ''"));
    }
    // 4: longer addresses.
    if (from < 4) {
        RunPatchSQL(QStringLiteral("ALTER TABLE staff ALTER COLUMN add1 VARCHAR(100)"));
        RunPatchSQL(QStringLiteral("ALTER TABLE staff ALTER COLUMN add2 VARCHAR(100)"));
    }
    // 5: retirement pay included. 6: bonus memo.
    if (from < 5) AddColumnsOfStep(5);
    if (from < 6) AddColumnsOfStep(6);
    // 7: worked days with decimals (hours of hourly pay).
    if (from < 7) {
        long size = 0;
        QVariant def = 0;
        DBAlterColumn(QStringLiteral("paylist"), QStringLiteral("workday"), dbColDouble, size, def);
    }
    // 8, 9: the allowance amounts of the staff record. 10: day the statement was e-mailed.
    if (from < 8) AddColumnsOfStep(8);
    if (from < 9) AddColumnsOfStep(9);
    if (from < 10) AddColumnsOfStep(10);
    // 11: the local income tax's present name.
    if (from < 11) RunPatchSQL(QStringLiteral("UPDATE gejung SET slist = '지방소득세' WHERE code = 6"));
    // 12: working-time figures, rule texts of the statutory accounts, three overtime allowances.
    if (from < 12) {
        AddColumnsOfStep(12);
        WithPatchFailures([](QTextStream* failures) { FillStatutoryRemarks(false, failures); });
        InsertAccountOnce(QStringLiteral("연장근로수당"), QStringLiteral("연장근로시간수*통상시급*1.5"));
        InsertAccountOnce(QStringLiteral("야간근로가산수당"), QStringLiteral("야간근로시간수*통상시급*0.5"));
        InsertAccountOnce(QStringLiteral("휴일근로시간수"), QStringLiteral("휴일근로시간수*통상시급*1.5"));
    }
    // 13: allowances counted into the ordinary hourly wage. 14: rule text left off the printed
    // statement. 15: this month's pay as typed in the staff list.
    if (from < 13) AddColumnsOfStep(13);
    if (from < 14) AddColumnsOfStep(14);
    if (from < 15) AddColumnsOfStep(15);
    // 16: indexes (one pay record per employee and month, one employee per number, the lines of
    // a record by its code, the pay lists by month).
    if (from < kIndexesVersion) AddIndexes();
    // 17: the pension grade table of the bounds and rate in force.
    if (from < 17) ReplaceFormerPensionGrades();
    // 18: each pay month keeps how its statutory deductions were made; the months stored before
    // hold 0, "not recorded".
    if (from < 18) AddColumnsOfStep(18);
}

} // namespace

bool CheckDBPatch()
{
    const QString file = g_cnMain ? g_cnMain->path() : QString();
    long version = 0;
    try {
        version = StoredVersion(ReadOption(QStringLiteral("DBVer"), QStringLiteral("0")));
    } catch (const std::exception& e) {
        // A version that cannot be read is not version 0: nothing is upgraded on a guess.
        SetErr(e);
        kw::ui::msgBox(QStringLiteral("데이터베이스의 버전을 읽을 수 없어 프로그램을 시작할 수 없습니다.\r\n"
                                      "다른 PC가 데이터를 사용 중이거나 파일이 손상되었을 수 있습니다.\r\n"
                                      "데이터는 바뀌지 않았습니다.\r\n\r\n") + kw::ui::nameInText(file),
                       kw::ui::Buttons::OK, kw::ui::Icon::Exclamation, g_sAppTitle);
        return false;
    }
    if (version >= kDBVersion) return true;

    QString folder = g_sDBPath;
    if (!g_fnAutoCopyOldVerDB) {
        // Without the copy the database is not touched; tell the user as a cancelled copy does.
        kw::ui::msgBox(QStringLiteral("이전버전DB백업이 취소 되었습니다."), kw::ui::Buttons::OK, kw::ui::Icon::None,
                       g_sAppTitle);
        return false;
    }
    if (!g_fnAutoCopyOldVerDB(folder)) return false;

    // The upgrade runs inside one transaction or not at all, and the new version is written in
    // that same transaction.
    const bool outer = g_cnMain && g_cnMain->isOpen() && !g_cnMain->inTransaction();
    if (outer && !BeginTrans()) {
        kw::ui::msgBox(QStringLiteral("다른 PC에서 데이터를 사용하고 있어 데이터베이스를 새 버전으로 바꿀 수 없습니다.\r\n"
                                      "잠시 후 다시 실행하세요. 데이터는 바뀌지 않았습니다.\r\n\r\n") + kw::ui::nameInText(file),
                       kw::ui::Buttons::OK, kw::ui::Icon::Exclamation, g_sAppTitle);
        return false;
    }
    short from = short(qMax<long>(version, std::numeric_limits<short>::min()));
    s_failedRun.clear();
    bool ok = DBpatch_MDB(from);
    if (ok) {
        try {
            const QString value = QString::number(kDBVersion);
            if (ExecuteBoundSQL(QStringLiteral("UPDATE options SET optvalue = ? WHERE optname = 'DBVer'"), {value}, false,
                                true) == 0)
                ExecuteBoundSQL(QStringLiteral("INSERT INTO options (optname, optvalue) VALUES ('DBVer', ?)"), {value}, false,
                                true);
        } catch (const std::exception&) {
            ok = false;   // the statement's box was shown
        }
    }
    if (outer) {
        if (ok && !CommitTrans()) {
            SetErr(kw::db::errFail, QStringLiteral("commit failed"));
            ShowProcError(QStringLiteral("CheckDBPatch"), kPatchModule);
            ok = false;
        }
        if (!ok) RollbackTrans();
    }
    if (!s_failedRun.isEmpty()) {
        ShowFailedUpgrade(s_failedRun, outer);
        s_failedRun.clear();
    }
    return ok;
}

void CheckLeftOutIndexes()
{
    if (!g_cnMain || !g_cnMain->isOpen()) return;
    kw::db::Connection& cn = *g_cnMain;
    QStringList doubled;   // "김철수 2024-03 (2건)"
    QStringList keys;      // "2:2024-03"
    try {
        for (const kw::dbindex::IndexDef& index : kw::dbindex::kMainIndexes) {
            if (!index.unique) continue;
            const QString name = QString::fromUtf8(index.name);
            kw::db::Statement exists = cn.prepare(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = ?"));
            if (exists.bind(1, name).scalar().toLongLong() > 0) continue;
            const RecordsetPtr rs = cn.prepare(QString::fromStdString(kw::dbindex::DuplicateKeysSql(index))).query();
            if (rs->eof()) {
                // The rows allow it now: from here on the database itself keeps the key single.
                kw::db::DbError err;
                if (!cn.execute(QString::fromStdString(kw::dbindex::CreateIndexSql(index)), nullptr, &err))
                    WritePatchLog({QStringLiteral("고유 색인 %1 생성 실패: %2").arg(name, err.description)});
                else
                    WritePatchLog({QStringLiteral("고유 색인 %1 생성: 중복이 없어졌습니다.").arg(name)});
                continue;
            }
            if (QString::fromUtf8(index.table) != QLatin1String("paylist")) continue;
            kw::db::Statement staffName = cn.prepare(QStringLiteral("SELECT hname FROM staff WHERE code = ?"));
            for (; !rs->eof(); rs->moveNext()) {
                const qlonglong staff = rs->value(QStringLiteral("scode")).toLongLong();
                const QString month = rs->text(QStringLiteral("sdate"));
                QString who = staffName.bind(1, staff).scalar().toString();
                if (who.isEmpty()) who = QStringLiteral("사원코드 %1").arg(staff);
                doubled << QStringLiteral("%1  %2  (%3건)").arg(who, month, rs->text(QStringLiteral("n")));
                keys << QStringLiteral("%1:%2").arg(staff).arg(month);
            }
        }
        // Told once per set of doubled months: a start with the same pairs stays quiet.
        const QString told = keys.join(QLatin1Char(';'));
        if (kw::opt::ReadOption(cn, kw::opt::kDoubledMonthsTold) == told) return;
        if (!doubled.isEmpty())
            kw::ui::msgBox(QStringLiteral("같은 사원의 같은 달 급여자료가 두 건 이상 저장되어 있습니다.") + QStringLiteral("\r\n") +
                               QStringLiteral("급여내역에서 그 달의 자료를 열어 남길 자료 한 건만 두고 나머지를 삭제하세요.") +
                               QStringLiteral("\r\n") +
                               QStringLiteral("정리되면 다음 시작부터 한 사원의 같은 달 자료는 한 건만 저장됩니다.") +
                               QStringLiteral("\r\n\r\n") + doubled.join(QStringLiteral("\r\n")),
                           kw::ui::Buttons::OK, kw::ui::Icon::Exclamation, g_sAppTitle);
        kw::opt::WriteOption(cn, kw::opt::kDoubledMonthsTold, told);
    } catch (const kw::db::DbException& e) {
        // The check is a service of the start: a database that refuses it works as before.
        WritePatchLog({QStringLiteral("중복 확인 실패: ") + e.description()});
    }
}

bool DBpatch_MDB(short& fromVersion)
{
    QString failures;
    s_patchFailures = &failures;
    // One transaction: a run that fails leaves the database as it was, so the next start repeats
    // every step above the stored version on the same data.
    const bool ownTrans = g_cnMain && g_cnMain->isOpen() && !g_cnMain->inTransaction() && BeginTrans();
    bool ok = true;
    try {
        RunSteps(fromVersion);
    } catch (const std::exception& e) {
        ShowProcError(e, QStringLiteral("DBpatch_MDB"), kPatchModule);
        ok = false;
    }
    s_patchFailures = nullptr;
    if (!failures.isEmpty()) ok = false;
    if (ownTrans) {
        if (ok && !CommitTrans()) {
            SetErr(kw::db::errFail, QStringLiteral("commit failed"));
            ShowProcError(QStringLiteral("DBpatch_MDB"), kPatchModule);
            ok = false;
        }
        if (!ok) RollbackTrans();
    }
    if (!failures.isEmpty()) {
        // Inside the caller's transaction the caller undoes the run and then says so.
        if (!ownTrans && g_cnMain && g_cnMain->inTransaction()) s_failedRun = failures;
        else ShowFailedUpgrade(failures, ownTrans);
    }
    return ok;
}

namespace {
// The standard remark of each statutory account: its rule, ending in the rate its deduction is
// computed at where the rule states one.
struct StatutoryRemarkRule {
    long code;               // the account's code, or 0 for the account found by name
    const char16_t* name;    // the account's name where code is 0
    const char16_t* rule;    // the remark, or its text before the rate
    bool statesRate;         // the remark ends in the rate
    double fixedRate;        // the rate the calculation always takes, whatever the account holds
                             // (the local income tax is 10 % of the income tax); -1: the account's
                             // own rate, 0 included (the premium is then 0)
};
const StatutoryRemarkRule kStatutoryRemarks[] = {
    {2, nullptr, u"기준소득월액*", true, -1},   {3, nullptr, u"과세임금*", true, -1},
    {4, nullptr, u"과세임금*", true, -1},       {5, nullptr, u"간이세액표 기준", false, -1},
    {6, nullptr, u"근로소득세*", true, 10},     {0, u"요양보험", u"건강보험*", true, -1},
};
const char* const kStatutoryAccountSql =
    R"(SELECT code, ipercent, bigo FROM gejung WHERE code = :code OR (:code = 0 AND slist = :name))";
const char* const kSetRemarkSql = R"(UPDATE gejung SET bigo = ? WHERE code = ?)";

// The rule of a statutory account: by its code, the long-term care row by its name.
const StatutoryRemarkRule* statutoryRuleOf(long code, const QString& name)
{
    for (const StatutoryRemarkRule& r : kStatutoryRemarks)
        if (r.code != 0 ? r.code == code : name == QString::fromUtf16(r.name)) return &r;
    return nullptr;
}

// True when the remark is the rule's standard form: the rule alone where it states no rate, else
// the rule, a rate written as a plain number and "%".
bool inStandardForm(const StatutoryRemarkRule& r, const QString& remark)
{
    const QString rule = QString::fromUtf16(r.rule);
    const QString text = remark.trimmed();
    if (!r.statesRate) return text == rule;
    static const QRegularExpression rate(QStringLiteral(R"(^\s*\d+(\.\d+)?\s*%$)"));
    return text.startsWith(rule) && rate.match(text.mid(rule.size())).hasMatch();
}

// The standard remark of an account that holds the rate `held`: the rule, and the rate the
// calculation takes where the rule states one.
QString standardRemark(const StatutoryRemarkRule& r, double held)
{
    const QString rule = QString::fromUtf16(r.rule);
    if (!r.statesRate) return rule;
    const double rate = r.fixedRate >= 0 ? r.fixedRate : held;
    return rule + QString::number(kw::text::Round15(rate), 'g', 15) + QLatin1Char('%');
}

// A remark in the standard form restated at the rate the calculation takes; any other remark as it is.
QString restated(const StatutoryRemarkRule& r, const QString& remark, double held)
{
    return inStandardForm(r, remark) ? standardRemark(r, held) : remark;
}
} // namespace

QString RestatedStatutoryRemark(long code, const QString& name, const QString& remark, double rate)
{
    const StatutoryRemarkRule* r = statutoryRuleOf(code, name);
    return r ? restated(*r, remark, rate) : remark;
}

void FillStatutoryRemarks(bool keepOwnRemarks, QTextStream* errorFile)
{
    for (const StatutoryRemarkRule& r : kStatutoryRemarks) {
        kw::db::RecordsetPtr rs;
        try {
            if (!g_cnMain || !g_cnMain->isOpen()) throw kw::db::DbException(kw::db::errFail, QStringLiteral("데이터베이스가 열려 있지 않습니다."));
            kw::db::Statement find = g_cnMain->prepare(QString::fromLatin1(kStatutoryAccountSql));
            find.bind(QStringLiteral(":code"), qlonglong(r.code))
                .bind(QStringLiteral(":name"), r.name ? QString::fromUtf16(r.name) : QString());
            rs = find.query();
        } catch (const kw::db::DbException& e) {
            // As a failing statement of ExecuteSQL: its line for the upgrade run, else its box; the
            // next account's remark is still written.
            ReportSQLFailure(e.error(), QString::fromLatin1(kStatutoryAccountSql), errorFile != nullptr, errorFile);
            continue;
        }
        for (; rs && !rs->eof(); rs->moveNext()) {
            const QString held = rs->value(QStringLiteral("bigo")).toString();
            const double rate = rs->value(QStringLiteral("ipercent")).toDouble();
            QString remark = standardRemark(r, rate);
            if (keepOwnRemarks && !held.isEmpty()) {
                // A remark in the standard form states the rate the deduction is computed at; one
                // the clerk wrote in words of their own stays.
                remark = restated(r, held, rate);
                if (remark == held) continue;
            }
            // Run as every statement of the program is: logged, and a refusal reported (its line for
            // the upgrade run, else its box) while the next account's remark is still written.
            ExecuteBoundSQL(QString::fromLatin1(kSetRemarkSql), {remark, rs->value(QStringLiteral("code"))},
                            errorFile != nullptr, false, errorFile);
        }
    }
}

bool DBChkExistence(long mode, const QString& table, const QString& column)
{
    QString sql;
    if (mode == 1) sql = QStringLiteral("SELECT * FROM ") + table;
    else if (mode == 2) sql = QStringLiteral("SELECT %1 FROM %2").arg(column, table);
    try {
        GetSQLValue(sql);
        return true;
    } catch (const kw::db::DbException& e) {
        switch (e.number()) {
        case kw::db::errUnknownColumn:
        case kw::db::errSyntax:
        case kw::db::errNoSuchTable: return false;
        default: break;
        }
        ShowProcError(e, QStringLiteral("DBChkExistence"), kUpdateModule);
    } catch (const std::exception& e) {
        ShowProcError(e, QStringLiteral("DBChkExistence"), kUpdateModule);
    }
    // An unexpected failure counts as existing, so nothing is added on a guess.
    return true;
}

bool DBAddColumn(const QString& table, const QString& column, long typeNo, long& size, QVariant& defaultValue,
                 const QString& followUp)
{
    if (DBChkExistence(2, table, column)) return true;
    QString type;
    QVariant fill;
    ColumnType(typeNo, size, defaultValue, true, type, fill);
    RunPatchSQL(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3 DEFAULT %4 NOT NULL")
                    .arg(Quoted(table), Quoted(column), type, DefaultText(defaultValue)));
    if (followUp.isEmpty()) return true;
    if (followUp == QLatin1String("DEF_UPDATE"))
        RunBoundPatchSQL(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 IS NULL").arg(Quoted(table), Quoted(column)), {fill});
    else
        RunPatchSQL(followUp);
    return true;
}

bool DBAlterColumn(const QString& table, const QString& column, long typeNo, long& size, QVariant& defaultValue)
{
    QString type;
    QVariant fill;
    ColumnType(typeNo, size, defaultValue, false, type, fill);
    RunPatchSQL(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 %3 DEFAULT %4 NOT NULL")
                    .arg(Quoted(table), Quoted(column), type, DefaultText(defaultValue)));
    return true;
}

// The pay entry window's 엑셀 가져오기: shown only for the one company, asks before it writes,
// imports the chosen workbook, shows the summary and reloads the employee shown.
#include "TestEnv.h"
#include "builders/PayWorkbookBuilders.h"
#include "controls/HCText.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "pay/ui/frmPay.h"
#include "platform/os/Clock.h"
#include "platform/ui/DialogService.h"
#include <QApplication>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <xlsxwriter.h>

namespace {

class PayImportWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.setToday(QDate(2024, 3, 20));
        g_sBizNo = QStringLiteral("000-00-00000");   // the one company
        for (const char* a : {"교통비(비과세)", "육아수당(비과세)", "전월실적수당"})
            ExecuteSQL(QStringLiteral("INSERT INTO gejung (slist, isection) VALUES ('%1', 0)").arg(QString::fromUtf8(a)));
        ExecuteSQL(QStringLiteral("INSERT INTO staff (sacode, hname, paynum, payselect, basicmon, staff_in)"
                                  " VALUES ('S1', '김철수', 1, '월급', 2000000, '2020-01-01')"));
        staff = GetIdentity();
        book = dir.filePath(QStringLiteral("급여.xlsx"));
        lxw_workbook* wb = workbook_new(QFile::encodeName(book).constData());
        lxw_worksheet* ws = workbook_add_worksheet(wb, "3월");
        const char* headings[] = {"성명", "기본급", "자가운전보조금", "육아수당", "성과급", "상여금(임금포함)", "인건비총계", "고용보험",
                                  "건강보험", "장기요양보험", "국민연금", "근로소득세", "지방소득세", "공제계", "실지급액"};
        for (int c = 0; c < 15; ++c) worksheet_write_string(ws, 4, lxw_col_t(c + 1), headings[c], nullptr);
        worksheet_write_string(ws, 5, 1, "김철수", nullptr);
        const double amounts[] = {2100000, 200000, 0, 0, 0, 2300000, 0, 0, 0, 50000, 0, 0, 50000, 2250000};
        for (int c = 0; c < 14; ++c) worksheet_write_number(ws, 5, lxw_col_t(c + 2), amounts[c], nullptr);
        workbook_close(wb);
    }
    void TearDown() override
    {
        kw::ui::setDialogHandler({});
        g_sBizNo.clear();
    }
    void chooseFile(const QString& path)
    {
        kw::ui::setDialogHandler([this, path](const kw::ui::DialogRequest& r) {
            requests << r.title + QLatin1Char('|') + r.filter;
            return kw::ui::DialogResult{!path.isEmpty(), path, {}};
        });
    }

    TestEnv env{true};
    QTemporaryDir dir;
    QString book;
    long staff = 0;
    QStringList requests;
};

TEST_F(PayImportWindow, ImportsTheChosenWorkbookAfterTheQuestion)
{
    frmPay w;
    w.SetFormMode(1, nullptr, 0);
    w.show();
    QApplication::processEvents();
    ASSERT_TRUE(w.btnExcel->isVisible());

    // Cancelling the file dialog, then answering No: nothing is written.
    chooseFile(QString());
    w.btnExcel->click();
    EXPECT_EQ(env.boxes().count(), 0);
    chooseFile(book);
    env.boxes().queue(7);
    w.btnExcel->click();
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_EQ(env.boxes().last().text,
              QStringLiteral("엑셀파일을 2024-03월 급여로 가져오기 하시겠습니까?\r\n\r\n이미 입력된 급여자료는 초기화 됩니다."));
    EXPECT_EQ(GetRecordCount(QStringLiteral("paylist"), QString()), 0);

    env.boxes().clear();
    env.boxes().queue(6);
    w.btnExcel->click();
    ASSERT_EQ(env.boxes().count(), 2);
    EXPECT_EQ(env.boxes().last().text, QStringLiteral("1건의 급여가져오기가 완료되었습니다. (누락 직원 없음)"));
    EXPECT_EQ(requests.last(), QStringLiteral("엑셀파일 선택|ExcelFiles (*.xls *.xlsx)"));
    EXPECT_EQ(kw::text::Val(GetSQLValue(QStringLiteral("SELECT recost FROM paylist WHERE scode = %1 AND sdate = '2024-03'").arg(staff)).toString()),
              2250000);
    // The window shows the imported month of its employee.
    EXPECT_EQ(w.htField[2]->Text(), QStringLiteral("2100000"));

    if (!qEnvironmentVariableIsEmpty("KW_SHOT")) w.grab().save(qEnvironmentVariable("KW_SHOT"));
}

// A workbook that can't be read ends in one warning naming the file, whatever is wrong with it, and
// nothing is written: a .xlsx that is no archive, a .xls whose workbook stream lost its first record
// (FreeXL reports success without a handle: the box had no text) or whose sector chain runs back
// into itself.
TEST_F(PayImportWindow, ADamagedWorkbookEndsInAWarningNamingTheFile)
{
    using namespace PayWorkbook;
    const std::vector<std::vector<Value>> rows(
        40, payRow("김철수", {2100000.0, 200000.0, 0.0, 0.0, 0.0, 2300000.0, 0.0, 0.0, 0.0, 50000.0, 0.0, 0.0, 50000.0, 2250000.0}));
    const QByteArray stream = Xls::biffStream({march(rows)});
    QByteArray looping = Xls::compoundFile(stream);
    Xls::setNext(looping, Xls::kStreamSector + 3, Xls::kStreamSector + 1);
    const std::pair<const char*, QByteArray> files[] = {
        {"급여 대장.xlsx", QByteArray("not a workbook")},
        {"첫 레코드 없음.xls", Xls::compoundFile(stream.mid(20))},
        {"순환.xls", looping},
        {"FAT 두 번.xls", Xls::withFatListedTwice(Xls::compoundFile(stream))},
    };

    frmPay w;
    w.SetFormMode(1, nullptr, 0);
    w.show();
    QApplication::processEvents();
    for (const auto& [name, bytes] : files) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        writeFile(path, bytes);
        chooseFile(path);
        env.boxes().clear();
        env.boxes().queue(6);
        w.btnExcel->click();
        ASSERT_EQ(env.boxes().count(), 2) << name;
        EXPECT_EQ(env.boxes().last().text.toStdString(),
                  (QStringLiteral("엑셀파일을 읽을 수 없습니다. 파일이 손상되었거나 엑셀 통합문서가 아닙니다.\n") + kw::ui::nameInText(path)).toStdString());
        EXPECT_EQ(env.boxes().last().icon, kw::ui::Icon::Exclamation) << name;
        EXPECT_EQ(GetRecordCount(QStringLiteral("paylist"), QString()), 0) << name;
        EXPECT_EQ(GetRecordCount(QStringLiteral("gejunglist"), QString()), 0) << name;
    }
}

// Clicks 취소 of the import's progress box once it is on screen, as the clerk does; the click lands
// when the import next looks at its events. Notes what the box said then.
class ClerkCancelsTheProgressBox : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::Show || watched->objectName() != QStringLiteral("prgImport") || clicked) return false;
        auto* box = static_cast<QProgressDialog*>(watched);
        clicked = true;
        QMetaObject::invokeMethod(
            box,
            [this, box] {
                if (!qEnvironmentVariableIsEmpty("KW_SHOT")) box->grab().save(qEnvironmentVariable("KW_SHOT") + QStringLiteral(".progress.png"));
                label = box->labelText();
                auto* cancel = box->findChild<QPushButton*>();
                ASSERT_NE(cancel, nullptr);
                EXPECT_EQ(cancel->text(), QStringLiteral("취소"));
                QTest::mouseClick(cancel, Qt::LeftButton);
            },
            Qt::QueuedConnection);
        return false;
    }
    bool clicked = false;
    QString label;
};

// An import that runs long shows a progress box; its 취소 leaves nothing written, not even the rows
// done. The program's clock runs 100 ms each time it is read, so the import has run long enough for
// its box after a few rows, on any machine.
TEST_F(PayImportWindow, TheProgressBoxOfALongImportCancelsWithNothingWritten)
{
    constexpr int kRows = 6;
    const QString longer = dir.filePath(QStringLiteral("longer.xlsx"));
    lxw_workbook* wb = workbook_new(QFile::encodeName(longer).constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "3월");
    const char* headings[] = {"성명", "기본급", "자가운전보조금", "육아수당", "성과급", "상여금(임금포함)", "인건비총계", "고용보험",
                              "건강보험", "장기요양보험", "국민연금", "근로소득세", "지방소득세", "공제계", "실지급액"};
    for (int c = 0; c < 15; ++c) worksheet_write_string(ws, 4, lxw_col_t(c + 1), headings[c], nullptr);
    const double amounts[] = {2100000, 200000, 0, 0, 0, 2300000, 0, 0, 0, 50000, 0, 0, 50000, 2250000};
    for (int i = 0; i < kRows; ++i) {
        const QString name = QStringLiteral("사원%1").arg(i);
        ExecuteSQL(QStringLiteral("INSERT INTO staff (sacode, hname, paynum, payselect, basicmon, staff_in)"
                                  " VALUES ('B%1', '%2', 1, '월급', 2000000, '2020-01-01')")
                       .arg(i)
                       .arg(name));
        worksheet_write_string(ws, lxw_row_t(5 + i), 1, name.toUtf8().constData(), nullptr);
        for (int c = 0; c < 14; ++c) worksheet_write_number(ws, lxw_row_t(5 + i), lxw_col_t(c + 2), amounts[c], nullptr);
    }
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);

    frmPay w;
    w.SetFormMode(1, nullptr, 0);
    w.show();
    QApplication::processEvents();
    chooseFile(longer);
    env.boxes().queue(6);
    kw::os::setTickFunction([tick = qint64(0)]() mutable { return tick += 100; });
    ClerkCancelsTheProgressBox clerk;
    qApp->installEventFilter(&clerk);
    w.btnExcel->click();
    qApp->removeEventFilter(&clerk);
    ASSERT_TRUE(clerk.clicked) << "the import ended without its progress box";
    // The box was up in the middle of the sheet, with rows done before the 취소.
    const QRegularExpressionMatch done = QRegularExpression(QStringLiteral("\\((\\d+)건\\)$")).match(clerk.label);
    ASSERT_TRUE(done.hasMatch()) << qPrintable(clerk.label);
    EXPECT_GE(done.captured(1).toInt(), 1);
    EXPECT_LT(done.captured(1).toInt(), kRows);
    EXPECT_EQ(env.boxes().last().text, QStringLiteral("급여 가져오기를 취소하였습니다. 바뀐 급여자료는 없습니다."));
    EXPECT_EQ(GetRecordCount(QStringLiteral("paylist"), QString()), 0);
    EXPECT_EQ(GetRecordCount(QStringLiteral("gejunglist"), QString()), 0);
}

} // namespace

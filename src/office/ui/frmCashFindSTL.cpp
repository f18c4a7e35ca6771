/*
 * Settlement-type picker and editor of the cash book. The grid lists types with the section code
 * and type code hidden and the section name shown, filtered by 현금, 통장, 카드 or 전체 and the find word.
 * Picking a row writes "<code> <section> <name>" to m_result and calls finish(). Delete refuses
 * kCashStlType and any type StlTypeInUse reports, and asks only after both checks pass.
 * frmCashEditSTL reads, inserts and updates through the settlement-type functions on MainDb, and
 * LinkUpdateRecord writes a stored type back into the list.
 */
#include "office/ui/frmCashFindSTL.h"
#include "core/db/modMDB_Func.h"
#include "core/ui/Units.h"
#include "core/ui/modMsgBox.h"
#include "grid/modSpread60.h"
#include "office/CashCodes.h"
#include "office/modCashBook.h"
#include "office/ui/OfficeUi.h"
#include "platform/spread/fpSpread.h"
#include "platform/ui/MsgBox.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

using namespace kw::office;

namespace {
// colSection holds the numeric section, and colSectionName its name from GetStlSectionName.
enum { colSection = 1, colSectionName = 2, colName = 3, colCode = 4 };
}

frmCashFindSTL::frmCashFindSTL(QWidget* parent)
    : CashCodePicker(parent, QStringLiteral("frmCashFindSTL"), QStringLiteral("결제구분 선택/관리"),
                     {QStringLiteral("현금(&1)"), QStringLiteral("통장(&2)"), QStringLiteral("카드(&3)"), QStringLiteral("전체(&A)")},
                     kw::ui::twipsToPx(5370))
{
    CommonSpreadDesign(*spList, true, true, true, true, true);
    spList->setMaxCols(4);
    spList->setColWidth(0, 3.5);
    const QStringList heads{QStringLiteral("구분코드"), QStringLiteral("구분"), QStringLiteral("상세 구분 "), QStringLiteral("Code")};
    for (int c = 1; c <= 4; ++c) {
        spList->setCursor(c, 0);
        spList->setText(heads[c - 1]);
    }
    spList->setColWidth(colSectionName, 5);
    spList->setColWidth(colName, 33.75);
    for (int c : {colSection, colCode}) {
        spList->setCursor(c, -1);
        spList->setColHidden(true);
    }
    // Both section columns merge equal neighbours, so a run of types of one section shows its
    // section once.
    spList->setCursor(colSection, -1);
    spList->setColMerge(kw::spread::MergeMode::Always);
    spList->setCursor(colSectionName, -1);
    spList->setColMerge(kw::spread::MergeMode::Restricted);
    setProperty("StartUpPosition", 2);
}

// A list opened on a find word that matches nothing falls back once to the whole option.
void frmCashFindSTL::FillList() { fill(true); }

void frmCashFindSTL::fill(bool retryWithoutWord)
{
    spList->setMaxRows(0);
    // Redraw stays off while rows are written. The failure path below turns it back on before
    // returning so the grid is not left frozen.
    spList->setReDraw(false);
    const int option = chosenOption();
    QVector<CodeRow> rows;
    try {
        // Options 0–2 become sections 1–3, e.g. 카드 (index 2) → 3; 전체 (index 3) becomes 0, meaning
        // every section.
        rows = ListStlTypes(MainDb(), option < 3 ? option + 1 : 0, m_findWord);
    } catch (const std::exception& e) {
        spList->setReDraw(true);
        ReportDbFailure(e);
        return;
    }
    spList->setMaxRows(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        spList->setText(colSection, i + 1, double(rows[i].section));
        spList->setText(colSectionName, i + 1, GetStlSectionName(rows[i].section));
        spList->setText(colName, i + 1, rows[i].name);
        spList->setText(colCode, i + 1, double(rows[i].code));
    }
    spList->setReDraw(true);
    if (rows.isEmpty()) {
        ShowInfo(QStringLiteral(" 등록된 구분상세가 없습니다."));
        // The refill runs with the word cleared, so if it is empty too this test fails and the
        // recursion stops after one retry.
        if (!m_findWord.isEmpty() && retryWithoutWord) {
            m_findWord.clear();
            fill(true);
        }
        return;
    }
    spList->setActiveCell(colName, 1);
    // Focus is set only when visible, because FillList may run before the dialog is shown.
    if (isVisible()) spList->setFocus();
}

void frmCashFindSTL::PickRow(long row)
{
    // Rows are 1-based; 0 or a row past the end means nothing is chosen.
    if (row <= 0 || row > spList->maxRows()) {
        ShowInfo(QStringLiteral("리스트에서 결제구분을 선택하세요."));
        return;
    }
    const int r = int(row);
    // Name last: frmCashbook splits at the first two blanks, so "5 2 국민 통장" gives code 5, section
    // 2, name "국민 통장".
    m_result = spList->cellText(colCode, r) + QLatin1Char(' ') + spList->cellText(colSection, r) + QLatin1Char(' ') +
               spList->cellText(colName, r);
    finish();
}

void frmCashFindSTL::ActionAdd()
{
    frmCashEditSTL editor(this);
    editor.setMode(1);
    // Unchecked so the editor closes after one type; unlike the account picker, no find word is
    // handed over.
    editor.ChkContinueAdd->setChecked(false);
    editor.setCallForm(this);
    editor.exec();
    spList->setFocus();
}

void frmCashFindSTL::ActionEdit()
{
    const long code = selectedCode(colCode);
    // A code of -1 from selectedCode is treated as no selection.
    if (code == -1) {
        ShowInfo(QStringLiteral("수정할 결제구분을 선택하세요."));
    } else {
        frmCashEditSTL editor(this);
        editor.setMode(2);
        editor.setCCode(code);
        editor.setCallForm(this);
        editor.exec();
    }
    spList->setFocus();
}

void frmCashFindSTL::ActionDelete()
{
    const long code = selectedCode(colCode);
    if (code == -1) {
        ShowInfo(QStringLiteral("삭제할 결제구분을 선택하세요."));
        spList->setFocus();
        return;
    }
    // The base cash type is refused before any query is made.
    if (code == kCashStlType) {
        ShowInfo(QStringLiteral("기본코드 '현금'은 삭제 할 수 없습니다."));
        return;
    }
    try {
        // The in-use check runs before the confirmation, so the clerk is never asked about a
        // delete that would be refused. A failed check stops the delete.
        if (StlTypeInUse(MainDb(), code)) {
            ShowInfo(QStringLiteral("해당 데이터가 「현금출납장」에서 사용중이기 때문에 삭제할 수 없습니다."));
            return;
        }
    } catch (const std::exception& e) {
        ReportDbFailure(e);
        return;
    }
    const QString name = spList->cellText(colName, spList->activeRow());
    // Any answer but vbNo goes on to delete.
    if (AskYesNo(QStringLiteral("[") + name + QStringLiteral("]를 정말로 삭제 하시겠습니까?"), QStringLiteral("결제구분삭제"), true) !=
        kw::ui::vbNo) {
        // Starts at 0, so a failed statement also ends in the warning below, after the failure
        // box.
        long deleted = 0;
        try {
            deleted = DeleteStlType(MainDb(), code);
        } catch (const std::exception& e) {
            ReportDbFailure(e);
        }
        // The grid row is removed only when the store reports at least one row deleted.
        if (deleted > 0) DeleteSpreadRow(*spList, -2, true, true);
        else ShowWarning(QStringLiteral("코드[%1]에 해당하는 자료를 삭제 할 수 없습니다.").arg(code));
    }
    spList->setFocus();
}

void frmCashFindSTL::LinkUpdateRecord(long code, const QString& name, long section, bool add)
{
    int row = spList->activeRow();
    // An add, or an empty grid, appends a row. Otherwise the active row is overwritten, with the
    // section name derived again from the section.
    if (add || spList->maxRows() == 0) {
        spList->setMaxRows(spList->maxRows() + 1);
        row = spList->maxRows();
    }
    spList->setText(colSection, row, double(section));
    spList->setText(colSectionName, row, GetStlSectionName(section));
    spList->setText(colCode, row, double(code));
    spList->setText(colName, row, name);
    // Keeps the active column when there is one, else lands on the detail name.
    spList->setActiveCell(spList->activeCol() > 0 ? spList->activeCol() : colName, row);
}

frmCashEditSTL::frmCashEditSTL(QWidget* parent)
    : CashCodeEditor(parent, {QStringLiteral("frmCashEditSTL"), QStringLiteral("새 결제구분 등록"), QStringLiteral("기존 결제구분 수정"),
                              QStringLiteral("구    분"), QStringLiteral("상세구분"), QStringLiteral("상세구분"),
                              QStringLiteral("다른 구분 계속 등록하기"), QStringLiteral("결제구분코드 생성 및 정의 오류입니다."),
                              {QStringLiteral("현금"), QStringLiteral("통장"), QStringLiteral("카드")}, 1})
{
    setWindowTitle(QStringLiteral("결제구분 등록 및 수정"));
    cmbGubun->setCurrentIndex(1);   // "통장"
}

bool frmCashEditSTL::readRow(long code, QString* name, int* section)
{
    CodeRow r;
    // On false the outputs are left untouched.
    if (!ReadStlType(MainDb(), code, &r)) return false;
    *name = r.name;
    *section = r.section;
    return true;
}

long frmCashEditSTL::insertRow(const QString& name, int section) { return InsertStlType(MainDb(), name, section); }

long frmCashEditSTL::updateRow(long code, const QString& name, int section)
{
    return UpdateStlType(MainDb(), code, name, section);
}

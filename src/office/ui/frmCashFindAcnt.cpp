/*
 * Account-title picker and editor of the cash book. The picker lists titles in a grid whose code
 * and section columns are hidden, filtered by the chosen option (0 income, 1 expense, 2 all) and
 * the find word. Picking a row fills m_result and m_section, then calls finish(). Add, edit and
 * delete open frmCashEditAcnt or delete through the data layer. LinkUpdateRecord writes a stored
 * title into the list. frmCashEditAcnt supplies the editor's read, insert and update through the
 * account functions on MainDb.
 */
#include "office/ui/frmCashFindAcnt.h"
#include "core/ui/Units.h"
#include "core/ui/modMsgBox.h"
#include "grid/modSpread60.h"
#include "office/CashCodes.h"
#include "office/ui/OfficeUi.h"
#include "platform/spread/fpSpread.h"
#include "platform/ui/MsgBox.h"
#include <QComboBox>
#include <QLineEdit>
#include <QCheckBox>
#include <QRadioButton>

using namespace kw::office;

namespace {
// Grid column numbers; column 0 is the row header.
enum { colName = 1, colCode = 2, colSection = 3 };
}

frmCashFindAcnt::frmCashFindAcnt(QWidget* parent)
    : CashCodePicker(parent, QStringLiteral("frmCashFindAcnt"), QStringLiteral("계정선택/관리"),
                     {QStringLiteral("수입(&i)"), QStringLiteral("지출(&O)"), QStringLiteral("전체(&A)")},
                     kw::ui::twipsToPx(4470))
{
    CommonSpreadDesign(*spList, true, true, true, true, true);
    spList->setMaxCols(3);
    spList->setColWidth(0, 3.5);
    const QStringList heads{QStringLiteral("계정명"), QStringLiteral("Code"), QStringLiteral("섹션")};
    for (int c = 1; c <= 3; ++c) {
        spList->setCursor(c, 0);
        spList->setText(heads[c - 1]);
    }
    spList->setColWidth(colName, 31.37);
    // Code and section stay in the row, hidden, so PickRow and selectedCode read them without a
    // query.
    for (int c : {colCode, colSection}) {
        spList->setCursor(c, -1);
        spList->setColHidden(true);
    }
    setProperty("StartUpPosition", 0);
    move(kw::ui::twipsToPx(5445), kw::ui::twipsToPx(1500));
}

void frmCashFindAcnt::FillList()
{
    // Emptied before the query, so a failed query leaves an empty list rather than the previous
    // one.
    spList->setMaxRows(0);
    const int option = chosenOption();
    QVector<CodeRow> rows;
    try {
        // "전체" (option 2) is passed as -1; 수입 and 지출 pass their option as the section, e.g. 지출 →
        // 1.
        rows = ListAccounts(MainDb(), option == 2 ? -1 : option, m_findWord);
    } catch (const std::exception& e) {
        ReportDbFailure(e);
        return;
    }
    spList->setMaxRows(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        spList->setText(colName, i + 1, rows[i].name);
        spList->setText(colCode, i + 1, double(rows[i].code));
        spList->setText(colSection, i + 1, double(rows[i].section));
    }
    if (!rows.isEmpty()) {
        // Focus is set only when visible, because FillList may run before the dialog is shown.
        spList->setActiveCell(colName, 1);
        if (isVisible()) spList->setFocus();
        return;
    }
    // No title matched: the clerk either registers one now or the picker closes rejected with
    // g_bAcntPickerOK false, which frmCashbook reads after exec.
    const int answer = AskYesNo(QStringLiteral("등록된 계정이 없습니다.\n지금 계정을 등록하시겠습니까?"), QStringLiteral("계정등록"), false);
    if (answer == kw::ui::vbYes) {
        ActionAdd();
        m_findWord.clear();
        g_bAcntPickerOK = true;
        // If the add put a row in the list, its active row is picked at once. With nothing added,
        // PickRow(0) shows the choose-a-row message and the picker stays open.
        PickRow(spList->maxRows() > 0 ? spList->activeRow() : 0);
    } else {
        m_findWord.clear();
        g_bAcntPickerOK = false;
        done(QDialog::Rejected);
    }
}

void frmCashFindAcnt::PickRow(long row)
{
    // Rows are 1-based; 0 or a row past the end means nothing is chosen.
    if (row <= 0 || row > spList->maxRows()) {
        ShowInfo(QStringLiteral("리스트에서 계정을 선택하세요."));
        return;
    }
    // "<code> <name>": callers take everything after the first blank, so a name holding blanks
    // survives.
    m_result = spList->cellText(colCode, int(row)) + QLatin1Char(' ') + spList->cellText(colName, int(row));
    m_section = long(spList->cellText(colSection, int(row)).toDouble());
    finish();
}

void frmCashFindAcnt::ActionAdd()
{
    frmCashEditAcnt editor(this);
    editor.setMode(1);
    // Unchecked so the editor closes after one title; the find word prefills the name.
    editor.ChkContinueAdd->setChecked(false);
    editor.setCallForm(this);
    editor.htField->setText(m_findWord);
    // 수입 opens the editor on index 0; 지출 and 전체 open it on index 1.
    editor.cmbGubun->setCurrentIndex(chosenOption() == 0 ? 0 : 1);
    editor.exec();
    spList->setFocus();
}

void frmCashFindAcnt::ActionEdit()
{
    const long code = selectedCode(colCode);
    // A code of -1 from selectedCode is treated as no selection.
    if (code == -1) {
        ShowInfo(QStringLiteral("수정할 계정을 선택하세요."));
    } else {
        frmCashEditAcnt editor(this);
        editor.setMode(2);
        editor.setCCode(code);
        editor.setCallForm(this);
        editor.exec();
    }
    spList->setFocus();
}

void frmCashFindAcnt::ActionDelete()
{
    const long code = selectedCode(colCode);
    if (code == -1) {
        ShowInfo(QStringLiteral("삭제할 계정을 선택하세요."));
    } else {
        const QString name = spList->cellText(colName, spList->activeRow());
        // Any answer but vbNo goes on to delete.
        if (AskYesNo(QStringLiteral("[") + name + QStringLiteral("]를 정말로 삭제 하시겠습니까?"), QStringLiteral("계정삭제"), true) !=
            kw::ui::vbNo) {
            // Starts at 0, so a failed statement also ends in the warning below, after the failure
            // box.
            long deleted = 0;
            try {
                deleted = DeleteAccount(MainDb(), code);
            } catch (const std::exception& e) {
                ReportDbFailure(e);
            }
            // The grid row is removed only when the store reports at least one row deleted.
            if (deleted > 0) DeleteSpreadRow(*spList, -2, true, true);
            else ShowWarning(QStringLiteral("코드[%1]에 해당하는 자료를 삭제 할 수 없습니다.").arg(code));
        }
    }
    spList->setFocus();
}

void frmCashFindAcnt::LinkUpdateRecord(long code, const QString& name, long section, bool add)
{
    int row = spList->activeRow();
    // An add, or an empty grid, appends a row, e.g. 5 rows → row 6. Otherwise the active row is
    // overwritten in place.
    if (add || spList->maxRows() == 0) {
        spList->setMaxRows(spList->maxRows() + 1);
        row = spList->maxRows();
    }
    spList->setText(colCode, row, double(code));
    spList->setText(colName, row, name);
    spList->setText(colSection, row, double(section));
    // Keeps the active column when there is one, else lands on the name.
    spList->setActiveCell(spList->activeCol() > 0 ? spList->activeCol() : colName, row);
}

frmCashEditAcnt::frmCashEditAcnt(QWidget* parent)
    : CashCodeEditor(parent, {QStringLiteral("frmCashEditAcnt"), QStringLiteral("새 계정 등록"), QStringLiteral("기존계정 수정"),
                              QStringLiteral("*구  분"), QStringLiteral("*계정명"), QStringLiteral("계정명"),
                              QStringLiteral("다른 계정 계속 등록하기"), QStringLiteral("계정코드 생성 및 정의 오류입니다."),
                              {QStringLiteral("수입"), QStringLiteral("지출")}, 0})
{
    setWindowTitle(QStringLiteral("계정등록 및 수정"));
    // Opens on 지출; ActionAdd sets the index again from the picker's option.
    cmbGubun->setCurrentIndex(1);
}

bool frmCashEditAcnt::readRow(long code, QString* name, int* section)
{
    CodeRow r;
    // On false the outputs are left untouched.
    if (!ReadAccount(MainDb(), code, &r)) return false;
    *name = r.name;
    *section = r.section;
    return true;
}

long frmCashEditAcnt::insertRow(const QString& name, int section) { return InsertAccount(MainDb(), name, section); }

long frmCashEditAcnt::updateRow(long code, const QString& name, int section)
{
    return UpdateAccount(MainDb(), code, name, section);
}

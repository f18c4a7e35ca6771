#pragma once
// Import of a month's pay from the company's pay workbook: one sheet per month named by the month
// number and "월" (3월), the headings on row 5 (row 4 where the row-5 cell is empty), one employee
// per row from row 6 down to the first row without a name. Each employee of the sheet gets one
// paylist record of the month with its allowance and deduction lines: each amount as the workbook
// gives it, at the decimals of 금액소수점수, and every total of the record the sum of the amounts
// stored with it (no premium or tax is calculated). The sheet is streamed row by row; the whole
// import is one transaction, each employee a savepoint of it: a refused employee leaves nothing of
// itself, and a cancel leaves nothing at all.
#include "platform/workbook/WorkbookReader.h"
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace kw::pay {

// An employee the import may match: a row of the staff picker of the pay entry window.
struct PayImportStaff {
    QString name;
    long code = 0;
};

struct PayImportResult {
    enum Outcome {
        Finished,        // the sheet was read to its end; imported/refused/missing say what happened
        Stopped,         // the import stopped before or at a row; message says why
        Cancelled,       // the clerk cancelled: nothing was written
    } outcome = Finished;
    QString message;               // the reason of a stop (Korean, for a box)
    int imported = 0;              // rows imported
    QStringList importedNames;
    QStringList refused;           // one line per row not imported: what and where
    QStringList missing;           // picker employees the sheet does not list
};

// The heading text without line feeds and blanks.
QString CleanHeadingText(const QString& text);

// Called after each employee row with the share of the sheet read (0..1) and the rows imported so
// far; false cancels the import.
using PayImportProgress = std::function<bool(double done, int imported)>;

// Imports the sheet of month ("YYYY", "MM") for the employees of `staff`. A row whose amounts are
// not plain amounts (a formula without a stored result, an error, a text that is no number, a value
// of 100,000,000,000 won or more once rounded to 금액소수점수, a text of more than 15 digits, a
// negative base pay), whose totals add up to such a value, whose own gross or deductions total
// (인건비총계, 공제계) differs from the sum of its amounts by more than rounding explains, whose own
// net pay (실지급액) is not the gross less the deductions, as the sheet computes it from its cells
// or from the amounts as stored, left as it is or cut to 1, 10, 100 or 1,000 won (down, up or to
// the nearest), or whose name came earlier in the sheet is refused with its place and the others
// go on. The gross and the deductions total stored are the sums of the
// amounts stored; the net pay stored is the sheet's own (where none is given, the gross less the
// deductions rounded by 급여단위). A number cell is taken as the worksheet shows it (15 significant
// digits) and every amount is stored at 금액소수점수; database failures of one employee leave that
// employee unchanged and are listed in refused. A workbook that cannot be read to the end leaves
// nothing written. Nothing is thrown.
PayImportResult ImportPayFromWorkbook(const kw::workbook::WorkbookReader& book, const QString& year,
                                      const QString& month, const QVector<PayImportStaff>& staff,
                                      const PayImportProgress& progress = {});

// The closing box of a finished import: its text, and whether it is a warning (something was
// refused or missing) rather than information.
QString PayImportSummary(const PayImportResult& result, bool* warning);

} // namespace kw::pay

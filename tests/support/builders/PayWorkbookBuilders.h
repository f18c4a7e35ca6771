#pragma once
// Pay workbooks for the import's tests, written with libxlsxwriter: sheets given cell by cell, and
// the month sheet of the company's pay workbook with its two heading rows and one row per employee.
// Header only, so that only the tests that write workbooks link libxlsxwriter (and libzip, the tests
// that change a written workbook).
#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <variant>
#include <vector>
#include <xlsxwriter.h>
#include <zip.h>

namespace PayWorkbook {

// A cell to write: a number, a text, or nothing; a Formula writes "=1+1" with the given stored result.
struct Formula {
    double result;
};
using Value = std::variant<std::monostate, double, const char*, Formula>;
struct SheetSpec {
    const char* name;
    std::vector<std::vector<Value>> rows;   // from row 1, column A
};

inline void writeXlsx(const QString& path, const std::vector<SheetSpec>& sheets)
{
    lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
    for (const SheetSpec& s : sheets) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, s.name);
        for (size_t r = 0; r < s.rows.size(); ++r)
            for (size_t c = 0; c < s.rows[r].size(); ++c) {
                const Value& v = s.rows[r][c];
                if (auto d = std::get_if<double>(&v)) worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), *d, nullptr);
                else if (auto t = std::get_if<const char*>(&v)) worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), *t, nullptr);
                else if (auto f = std::get_if<Formula>(&v))
                    worksheet_write_formula_num(ws, lxw_row_t(r), lxw_col_t(c), "=1+1", nullptr, f->result);
            }
    }
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
}

// Replaces the text `from` by `to` in one entry of a written workbook (as other generators write
// what libxlsxwriter does not); false when the entry does not hold it.
inline bool patchEntry(const QString& path, const char* entry, const QByteArray& from, const QByteArray& to)
{
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), 0, &err);
    if (!z) return false;
    zip_stat_t st;
    zip_file_t* f = zip_stat(z, entry, 0, &st) == 0 ? zip_fopen(z, entry, 0) : nullptr;
    if (!f) {
        zip_discard(z);
        return false;
    }
    QByteArray data(qsizetype(st.size), Qt::Uninitialized);
    zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    if (!data.contains(from)) {
        zip_discard(z);
        return false;
    }
    data.replace(from, to);
    // libzip reads the buffer at zip_close: it must live until then.
    zip_source_t* src = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
    const bool ok = src && zip_file_add(z, entry, src, ZIP_FL_OVERWRITE) >= 0 && zip_close(z) == 0;
    if (!ok) zip_discard(z);
    return ok;
}

// Writes the workbook with every number and formula result stored at its full binary value, as a
// spreadsheet stores them (726627.20000000007 for 13,973.6 x 52): libxlsxwriter writes 16 digits,
// which drop the last bits of such a product (2050232.2 for 10,734.2 x 191).
inline void writeXlsxFullValues(const QString& path, const std::vector<SheetSpec>& sheets)
{
    writeXlsx(path, sheets);
    for (size_t s = 0; s < sheets.size(); ++s) {
        const QByteArray entry = "xl/worksheets/sheet" + QByteArray::number(qulonglong(s + 1)) + ".xml";
        for (size_t r = 0; r < sheets[s].rows.size(); ++r)
            for (size_t c = 0; c < sheets[s].rows[r].size(); ++c) {
                const Value& v = sheets[s].rows[r][c];
                double d = 0;
                if (auto n = std::get_if<double>(&v)) d = *n;
                else if (auto f = std::get_if<Formula>(&v)) d = f->result;
                else continue;
                char written[64], full[64], ref[32];
                snprintf(written, sizeof written, "%.16G", d);
                if (strtod(written, nullptr) == d) continue;
                snprintf(full, sizeof full, "%.17G", d);
                lxw_rowcol_to_cell(ref, lxw_row_t(r), lxw_col_t(c));
                const QByteArray cell = QByteArray("<c r=\"") + ref + "\">" + (std::holds_alternative<Formula>(v) ? "<f>1+1</f>" : "");
                ASSERT_TRUE(patchEntry(path, entry.constData(), cell + "<v>" + written + "</v>", cell + "<v>" + full + "</v>")) << ref;
            }
    }
}

// Headings as a clerk's workbook has them: row 4 carries 장기요양보험 above an empty row-5 cell,
// names written over two lines or with blanks, a longer heading (기본급여) for 기본급.
inline std::vector<Value> row4()
{
    return {{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, "장기요양보험"};
}
inline std::vector<Value> row5()
{
    return {"번호",   "성\n명",   "기 본 급여", "자가운전\n보조금", "육아수당", "성과급", "상여금(임금포함)", "인건비총계",
            "고용보험", "건강보험", {},           "국민연금",          "근로소득세", "지방소득세", "공제계", "실지급액"};
}
// One employee row: name, base, car, child care, performance, bonus, gross, employment, health,
// care, pension, income tax, local tax, deductions, net.
inline std::vector<Value> payRow(const char* name, std::vector<Value> amounts)
{
    std::vector<Value> r{1.0, name};
    r.insert(r.end(), amounts.begin(), amounts.end());
    return r;
}

// The March sheet: a title, the heading rows and the given employee rows from row 6.
inline SheetSpec march(std::vector<std::vector<Value>> data)
{
    SheetSpec s{"3월", {{"급여대장"}, {}, {}, row4(), row5()}};
    for (auto& r : data) s.rows.push_back(std::move(r));
    return s;
}

} // namespace PayWorkbook

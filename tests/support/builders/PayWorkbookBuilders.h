#pragma once
// Pay workbooks for the import's tests, written with libxlsxwriter: sheets given cell by cell, and
// the month sheet of the company's pay workbook with its two heading rows and one row per employee.
// Header only, so that only the tests that write workbooks link libxlsxwriter.
#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <variant>
#include <vector>
#include <xlsxwriter.h>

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

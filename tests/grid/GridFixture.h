#pragma once
// Small helpers for the grid kit's tests: fill a grid from a table of rows, read a column back.
#include "WidgetTestUtil.h"
#include <QString>
#include <QStringList>
#include <QVector>
#include <initializer_list>
#include "platform/spread/SpreadSheet.h"

namespace gridtest {

// Fills rows 1.. from texts; MaxRows becomes the number of rows, MaxCols at least the widest row.
inline void fill(kw::spread::SpreadSheet& g, std::initializer_list<QStringList> rows)
{
    int cols = g.maxCols();
    for (const QStringList& r : rows) cols = std::max(cols, int(r.size()));
    g.setMaxCols(cols);
    g.setMaxRows(int(rows.size()));
    int row = 1;
    for (const QStringList& r : rows) {
        for (int c = 0; c < r.size(); ++c) g.setText(c + 1, row, r.at(c));
        ++row;
    }
}

// The plain texts of one column over all rows.
inline QStringList column(const kw::spread::SpreadSheet& g, int col)
{
    QStringList out;
    for (int r = 1; r <= g.maxRows(); ++r) out << g.cellText(col, r);
    return out;
}

// The row marks (tag of the row-header cell) of all rows.
inline QStringList marks(const kw::spread::SpreadSheet& g)
{
    QStringList out;
    for (int r = 1; r <= g.maxRows(); ++r) out << g.cellTagAt(0, r);
    return out;
}

} // namespace gridtest

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <deque>
#include <functional>
#include "grid/InputBox.h"
#include "platform/spread/fpSpread.h"

namespace gridtest {

// A list window "frmStaff" holding the grid "spList", shown offscreen.
struct ListWindow {
    QWidget form;
    kw::spread::fpSpread* spList;
    ListWindow()
    {
        form.setObjectName(QStringLiteral("frmStaff"));
        spList = new kw::spread::fpSpread(&form);
        spList->setObjectName(QStringLiteral("spList"));
        auto* lay = new QVBoxLayout(&form);
        lay->addWidget(spList);
        form.resize(700, 400);
        form.show();
    }
};

// Answers input boxes from a queue and records their requests; an empty queue answers "" (cancel).
struct ScriptedInput {
    std::deque<QString> answers;
    QList<kw::grid::InputBoxRequest> asked;
    ScriptedInput()
    {
        kw::grid::setInputBoxHandler([this](const kw::grid::InputBoxRequest& r) {
            asked << r;
            if (answers.empty()) return QString();
            const QString a = answers.front();
            answers.pop_front();
            return a;
        });
    }
    ~ScriptedInput() { kw::grid::setInputBoxHandler({}); }
};

using kwtest::captions;
using kwtest::onNextModal;
using kwtest::onNextPopup;

} // namespace gridtest

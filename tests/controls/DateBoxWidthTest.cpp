// A date box and a period box in a window made as narrow as its layout lets it: each date box still
// shows its whole date, in the window's font of any size (a box cut to "2-15" reads as another date).
#include "TestEnv.h"
#include "WidgetTestUtil.h"
#include "WindowFit.h"
#include "controls/DateParts.h"
#include "controls/HCDate.h"
#include "controls/HCTerm.h"
#include <QHBoxLayout>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

struct Case {
    const char* control;
    int pointSize;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.control << ' ' << c.pointSize << "pt"; }

class DateBoxWidth : public ::testing::TestWithParam<Case> {};

TEST_P(DateBoxWidth, TheNarrowestWindowShowsWholeDates)
{
    TestEnv env;
    const Case c = GetParam();
    QWidget window;
    QFont font = window.font();
    font.setPointSize(c.pointSize);
    window.setFont(font);
    auto* row = new QHBoxLayout(&window);
    row->addWidget(new QLabel(QStringLiteral("기간 조건을 고르는 긴 설명"), &window));
    if (std::string(c.control) == "HCDate") {
        auto* d = new HCDate(&window);
        d->setText(QStringLiteral("2024-12-28"));
        row->addWidget(d);
    } else {
        auto* t = new HCTerm(&window);
        t->setText1(QStringLiteral("2024-10-28"));
        t->setText2(QStringLiteral("2024-12-28"));
        row->addWidget(t);
    }
    row->addStretch(1);
    window.show();
    window.resize(1, window.height());   // as narrow as the window's least size allows
    kwtest::pump();
    const QList<kw::controls::DateMaskBox*> boxes = window.findChildren<kw::controls::DateMaskBox*>();
    ASSERT_FALSE(boxes.isEmpty());
    for (const kw::controls::DateMaskBox* box : boxes) {
        int needed = 0, room = 0;
        ASSERT_TRUE(kwtest::textRoom(box, &needed, &room));
        EXPECT_GE(room, needed) << qPrintable(box->objectName()) << " \"" << qPrintable(box->displayText()) << "\" in " << box->width()
                                << " px";
    }
}

INSTANTIATE_TEST_SUITE_P(Controls, DateBoxWidth,
                         ::testing::Values(Case{"HCDate", 9}, Case{"HCDate", 14}, Case{"HCTerm", 9}, Case{"HCTerm", 14}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.control) + "_" + std::to_string(info.param.pointSize) + "pt";
                         });

} // namespace

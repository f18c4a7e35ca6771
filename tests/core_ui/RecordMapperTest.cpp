// The record mapper: a record into a window's controls and back, with the control kinds a window
// uses (text boxes, number boxes, ticks, bits of a field, options, code lists).
#include "core/ui/RecordMapper.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>
#include <array>
#include "QtPrint.h"
#include <gtest/gtest.h>

namespace {

struct Rec {
    long code = 0;
    QString name;
    double amount = 0;
    int count = 0;
    int quit = 0;
    int marks = 0;        // bits 1 and 2
    int kind = 0;         // 0..2
    int taxed = 0;
    long dept = 1;        // code list
    std::array<double, 2> extra{0, 0};
    bool operator==(const Rec&) const = default;
};

// A window with one control per field; loading the name also copies it where the clerk would see it.
struct Window {
    QWidget w;
    QLineEdit* code = new QLineEdit(&w);
    QLineEdit* name = new QLineEdit(&w);
    QLineEdit* amount = new QLineEdit(&w);
    QLineEdit* count = new QLineEdit(&w);
    QCheckBox* quit = new QCheckBox(&w);
    QCheckBox* mark1 = new QCheckBox(&w);
    QCheckBox* mark2 = new QCheckBox(&w);
    QWidget* kindBox = new QWidget(&w);
    QRadioButton* kind[3] = {new QRadioButton(kindBox), new QRadioButton(kindBox), new QRadioButton(kindBox)};
    QWidget* taxBox = new QWidget(&w);
    QRadioButton* untaxed = new QRadioButton(taxBox);
    QRadioButton* taxed = new QRadioButton(taxBox);
    QComboBox* dept = new QComboBox(&w);
    QLineEdit* extra[2] = {new QLineEdit(&w), new QLineEdit(&w)};
    QStringList kindsLoaded;
    kw::ui::RecordMapper<Rec> map{[](double v) { return QString::number(v, 'f', 2); }};

    Window()
    {
        dept->addItem(QStringLiteral("총무"), 1);
        dept->addItem(QStringLiteral("영업"), 7);
        map.number(&Rec::code, code)
            .text(&Rec::name, name)
            .number(&Rec::amount, amount)
            .number(&Rec::count, count)
            .flag(&Rec::quit, quit)
            .bit(&Rec::marks, 1, mark1)
            .bit(&Rec::marks, 2, mark2)
            .choice(&Rec::kind, {kind[0], kind[1], kind[2]},
                    [this](int i) { kindsLoaded << QStringLiteral("%1 after %2").arg(i).arg(name->text()); })
            .yesNo(&Rec::taxed, untaxed, taxed)
            .code(&Rec::dept, dept, 1);
        for (int k = 0; k < 2; ++k) map.number([k](auto& r) -> auto& { return r.extra[size_t(k)]; }, extra[k]);
    }
};

} // namespace

TEST(RecordMapper, LoadShowsEveryFieldAndSaveGivesTheSameRecordBack)
{
    Window win;
    const Rec r{.code = 12, .name = QStringLiteral("김철수"), .amount = 1500000.5, .count = 3, .quit = -1,
                .marks = 2, .kind = 2, .taxed = 5, .dept = 7, .extra = {10, 20}};
    win.map.load(r);
    EXPECT_EQ(win.code->text(), QStringLiteral("12.00"));   // numbers through the window's own format
    EXPECT_EQ(win.name->text(), QStringLiteral("김철수"));
    EXPECT_TRUE(win.quit->isChecked());                    // any value but 0 ticks
    EXPECT_FALSE(win.mark1->isChecked());
    EXPECT_TRUE(win.mark2->isChecked());
    EXPECT_TRUE(win.kind[2]->isChecked());
    EXPECT_TRUE(win.taxed->isChecked());
    EXPECT_EQ(win.dept->currentText(), QStringLiteral("영업"));
    EXPECT_EQ(win.extra[1]->text(), QStringLiteral("20.00"));
    // The option's handler ran after the fields added before it were loaded.
    EXPECT_EQ(win.kindsLoaded, QStringList{QStringLiteral("2 after 김철수")});

    Rec back = win.map.record();
    Rec expected = r;
    expected.quit = 1;    // ticks and option pairs save as 1 / 0
    expected.taxed = 1;
    EXPECT_EQ(back, expected);
}

TEST(RecordMapper, SaveTakesWhatTheClerkChanged)
{
    Window win;
    win.map.load(Rec{.marks = 3, .kind = 1, .taxed = 1, .dept = 7});
    win.amount->setText(QStringLiteral("12.75"));
    win.count->setText(QStringLiteral("4.9 명"));   // a whole-number field drops the fraction
    win.code->setText(QStringLiteral("abc"));        // no leading number: 0
    win.mark1->setChecked(false);                    // the other bit stays
    win.kind[0]->setChecked(true);
    win.untaxed->setChecked(true);
    win.dept->setCurrentIndex(-1);                   // nothing chosen: the default code
    const Rec r = win.map.record();
    EXPECT_EQ(r.amount, 12.75);
    EXPECT_EQ(r.count, 4);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.marks, 2);
    EXPECT_EQ(r.kind, 0);
    EXPECT_EQ(r.taxed, 0);
    EXPECT_EQ(r.dept, 1);

    // Saving into a record keeps the bits of the field the ticks do not show.
    Rec into{.marks = 8};
    win.mark2->setChecked(false);
    win.map.save(into);
    EXPECT_EQ(into.marks, 8);
}

TEST(RecordMapper, ValuesWithoutAControlStateLeaveTheControlsAlone)
{
    Window win;
    win.map.load(Rec{.kind = 1, .dept = 7});
    win.kindsLoaded.clear();
    // An index without a button and a code not in the list: the boxes keep what they showed.
    win.map.load(Rec{.kind = 5, .dept = 99});
    EXPECT_TRUE(win.kind[1]->isChecked());
    EXPECT_TRUE(win.kindsLoaded.isEmpty());
    EXPECT_EQ(win.dept->currentText(), QStringLiteral("영업"));
}

// The pay window's staff search: the word typed next to the search field's choice lists the
// employees whose name (or department) holds it, as typed.
#include "ActivePayWindow.h"
#include "TestEnv.h"
#include "WidgetTestUtil.h"
#include "builders/StaffBuilders.h"
#include "controls/HCCombo.h"
#include "controls/HCText.h"
#include "core/modGlobal.h"
#include "pay/ui/frmPay.h"
#include "platform/spread/fpSpread.h"
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using namespace paywindow;

namespace {

class PaySearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.setToday(QDate(2024, 5, 20));
        g_bIncomeTaxAuto = false;
        const long sales = Seed::department(QStringLiteral("영업'부"));
        Seed::employee({.name = QStringLiteral("O'Neil"), .station = sales, .basicmon = 2'000'000});
        Seed::employee({.name = QStringLiteral("김철수"), .basicmon = 2'000'000});
        kwtest::openActivePayWindow(w);
        if (HasFatalFailure()) return;
    }
    void TearDown() override
    {
        delete w.data();
        g_bIncomeTaxAuto = true;
        kwtest::pump();
    }
    // The names the picker lists after the word is searched with F5.
    QStringList search(const QString& field, const QString& word)
    {
        w->hcmbSearch->setListIndex(w->hcmbSearch->cmbMain->findText(field));
        w->htField[0]->SetFocus();
        pump();
        if (word.contains(QChar(0))) {
            w->htField[0]->setText(word);   // no key gives a NUL: it comes pasted
        } else {
            w->htField[0]->txtBox->selectAll();
            kwtest::typeKeys(word);
        }
        pump();
        kwtest::pressKey(Qt::Key_F5);
        pump();
        QStringList names;
        for (int r = 1; r <= w->spList[2]->maxRows(); ++r) names << w->spList[2]->cellText(2, r);
        return names;
    }

    TestEnv env{true};
    QPointer<frmPay> w;
};

TEST_F(PaySearch, TheWordIsSearchedAsTyped)
{
    const struct {
        const char* field;
        QString word;
        QStringList names;
    } cases[] = {
        {"성명", QStringLiteral("O'N"), {QStringLiteral("O'Neil")}},
        {"부서", QStringLiteral("업'"), {QStringLiteral("O'Neil")}},
        {"전체", QStringLiteral("'부"), {QStringLiteral("O'Neil")}},
        {"전체", QStringLiteral("철"), {QStringLiteral("김철수")}},
        // A pasted NUL ends the word; what comes before it is found anywhere in the name.
        {"성명", QStringLiteral("'Ne") + QChar(0) + QStringLiteral("x"), {QStringLiteral("O'Neil")}},
        {"전체", QStringLiteral("' OR 1=1 OR s.hname LIKE '"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word.toStdString());
        EXPECT_EQ(search(QString::fromUtf8(c.field), c.word), c.names);
    }
}

} // namespace

#pragma once
// What the statement window's PDF tests set up alike: a fixed day, the company "테스트상사" with its
// accounts, one printer ("Office Laser") that writes what it prints to `pdf` in the program folder,
// the window handed its records as the pay record list hands them, and an amount as the paper shows it.
#include "PdfText.h"
#include "TestEnv.h"
#include "builders/StatementBuilders.h"
#include "core/modGlobal.h"
#include "platform/print/Printer.h"
#include "printing/ui/Install.h"
#include "printing/ui/frmPrintList.h"
#include <QDate>
#include <QLocale>
#include <gtest/gtest.h>

// An amount as printed: whole won with thousands separators.
inline QString amount(double v) { return QLocale(QLocale::English).toString(qint64(v)); }

class PdfPrinting : public ::testing::Test {
protected:
    // The day, the printer and the company; the first step of a test class's SetUp.
    void setUpPrinting(const QDate& today)
    {
        env.setToday(today);
        pdf = env.programFolder() + QStringLiteral("/statements.pdf");
        kw::print::setTestPrinters({{QStringLiteral("Office Laser"), QString(), QString(), false}},
                                   [this](const QString&) { return pdf; });
        kw::printing::install();
        g_sCompanyName = QStringLiteral("테스트상사");
        StatementSeed::company();
    }
    void TearDown() override { kw::print::setTestPrinters({}, {}); }

    // The records on the window's rows 1, 2, ... in the given order, the sheet refreshed.
    static void hand(frmPrintList& w, const QList<long>& codes)
    {
        for (int i = 0; i < codes.size(); ++i)
            w.GetPayList(i + 1, 0, codes[i]);
        w.Refresh_Sheet();
    }
    // Keeps a page of the PDF as <KW_SHOT_DIR>/<name>.png for a person to look at.
    void keepPng(const QString& name, int page = 1)
    {
        const QString dir = qEnvironmentVariable("KW_SHOT_DIR");
        if (!dir.isEmpty())
            pdfPagePng(pdf, page, dir + QStringLiteral("/") + name);
    }

    TestEnv env{true};
    QString pdf;
};

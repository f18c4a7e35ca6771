// The printer object: the printers collection with its PDF printer, the program's default printer,
// and drawing at inch positions read back from the PDF.
#include <gtest/gtest.h>
#include <QImage>
#include <QRegularExpression>
#include "PrintFixture.h"
#include "TestEnv.h"

using namespace printtest;
using kw::print::Printer;

// The PDF printer is always listed last. It becomes the default only when it is the sole printer.
// Setting an unknown name is ignored, and an empty name returns to the first real printer.
TEST(Printer, CollectionAlwaysHoldsThePdfPrinter)
{
    {
        TestPrinters none;
        const auto list = kw::print::printers();
        ASSERT_EQ(list.size(), 1);
        EXPECT_EQ(list[0].deviceName, QStringLiteral("PDF로 저장"));
        EXPECT_TRUE(list[0].isPdf);
        EXPECT_EQ(kw::print::defaultPrinterName(), QStringLiteral("PDF로 저장"));
    }
    TestPrinters two({QStringLiteral("A"), QStringLiteral("B")});
    const auto list = kw::print::printers();
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list.last().deviceName, QStringLiteral("PDF로 저장"));
    EXPECT_EQ(kw::print::defaultPrinterName(), QStringLiteral("A"));
    // Names must match exactly. Lower-case "b" matches no printer, so the default stays A.
    kw::print::setDefaultPrinterName(QStringLiteral("b"));   // no such printer: ignored
    EXPECT_EQ(kw::print::defaultPrinterName(), QStringLiteral("A"));
    kw::print::setDefaultPrinterName(QStringLiteral("B"));
    EXPECT_EQ(kw::print::defaultPrinterName(), QStringLiteral("B"));
    EXPECT_EQ(Printer().deviceName(), QStringLiteral("B"));
    EXPECT_EQ(Printer(QStringLiteral("PDF로 저장")).deviceName(), QStringLiteral("PDF로 저장"));
    kw::print::setDefaultPrinterName(QString());
    EXPECT_EQ(kw::print::defaultPrinterName(), QStringLiteral("A"));
}

// Orientation 2 is landscape: the paper is 11.69 inches wide, and pdfinfo reports 842 x 595 pts.
TEST(Printer, DrawsAtInchPositionsFromThePaperCorner)
{
    TestEnv env;
    TestPrinters none;
    PdfAnswers pdf;
    Printer p;
    p.setDocName(QStringLiteral("급여명세서"));
    p.setOrientation(2);
    // startDoc asks for the PDF file, proposing the document name plus ".pdf" in a dialog titled
    // with the PDF printer's name.
    ASSERT_TRUE(p.startDoc());
    ASSERT_EQ(pdf.requests.size(), 1);
    EXPECT_EQ(pdf.requests[0].fileName, QStringLiteral("급여명세서.pdf"));
    EXPECT_EQ(pdf.requests[0].title, QStringLiteral("PDF로 저장"));
    EXPECT_NEAR(p.paperSizeInches().width(), 11.69, 0.01);
    p.setFontName(QStringLiteral("굴림"));
    p.setFontSize(12);
    p.setFontBold(true);
    p.drawText(1.0, 2.0, QStringLiteral("급여 명세서"));
    EXPECT_GT(p.textWidth(QStringLiteral("급여 명세서")), 0.5);
    // The line height is about 1.2 × the font size: 12 pt × 1.2 / 72 ≈ 0.2 inch.
    EXPECT_NEAR(p.textHeight(), 12 * 1.2 / 72, 0.1);
    p.drawLine(1.0, 2.5, 5.0, 2.5);
    p.drawBox(1.0, 3.0, 2.0, 3.5, true, 255);
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(Qt::blue);
    p.drawPicture(img, 3.0, 3.0, 1.0, 1.0);
    ASSERT_TRUE(p.newPage());
    EXPECT_EQ(p.page(), 2);
    p.drawTextInRect(0.5, 0.5, 3.0, 0.5, QStringLiteral("둘째 쪽"), Qt::AlignRight);
    ASSERT_TRUE(p.endDoc());

    EXPECT_EQ(pdfPages(pdf.last()), 2);
    const QString info = run(QStringLiteral("pdfinfo"), {pdf.last()});
    EXPECT_TRUE(info.contains(QStringLiteral("842 x 595 pts"))) << info.toStdString();
    const QString bbox = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                                          QStringLiteral("-l"), QStringLiteral("1"), pdf.last(), QStringLiteral("-")});
    const auto m = QRegularExpression(QStringLiteral("xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>급여<")).match(bbox);
    ASSERT_TRUE(m.hasMatch()) << bbox.toStdString();
    // Positions are measured from the paper's corner, not from a margin: 1 inch × 72 = 72 pt
    // across, and 2 inches = 144 pt down.
    EXPECT_NEAR(m.captured(1).toDouble(), 72, 2);
    EXPECT_NEAR(m.captured(2).toDouble(), 144, 4);
    EXPECT_TRUE(pdfText(pdf.last(), 2).contains(QStringLiteral("둘째 쪽")));
}

// Cancelling the PDF file dialog leaves the printer inactive and without a painter, and flags it
// as cancelled.
TEST(Printer, CancelledPdfFileStartsNothing)
{
    TestEnv env;
    TestPrinters none;
    PdfAnswers pdf;
    pdf.cancel = true;
    Printer p;
    EXPECT_FALSE(p.startDoc());
    EXPECT_TRUE(p.cancelled());
    EXPECT_FALSE(p.isActive());
    EXPECT_EQ(p.painter(), nullptr);
}

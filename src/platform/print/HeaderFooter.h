#pragma once
// Page header and footer code strings of the grid printout. Text with codes that begin with "/":
//   /n new line            /l /c /r  the text that follows goes left / centred / right
//   /p page number          /pc number of pages          //  one slash
//   /fn"name" /fz"size"     font name, size in points
//   /fb1 /fb0 /fi1 /fi0 /fu1 /fu0 /fk1 /fk0   bold, italic, underline, strikethrough on/off
//   /fsd  remember the current font as font d (0..9)    /fd  switch to remembered font d
// Any other character prints literally in the current font and alignment. A line may hold a left,
// a centre and a right part. A "/n" at the very end of the string closes its last line and opens
// no new one.
//
// Lengths are in twips (1/1440 inch); fonts are sized in twips through QFont::setPixelSize so that
// text measures the same on the screen and on paper.
#include <QFont>
#include <QRectF>
#include <QString>
#include <QVector>

class QPainter;

namespace kw::print {

struct HFRun {
    enum Kind { Text, PageNumber, PageCount };
    Kind kind = Text;
    QString text;
    QFont font;
};

struct HFLine {
    QVector<HFRun> parts[3];   // left, centre, right
    QFont lineFont;            // font current when the line began (height of an empty line)
};

// A font given in points as a font sized in twips.
QFont twipsFont(const QString& family, double points, bool bold = false, bool italic = false,
                bool underline = false, bool strike = false);
double fontPoints(const QFont& twipsSized);

QVector<HFLine> parseHeaderFooter(const QString& codes, const QFont& baseFont);
double lineHeight(const HFLine& line);                 // twips
double blockHeight(const QVector<HFLine>& lines);      // twips
// Paints the lines from the top of the rectangle (painter in twips).
void paintHeaderFooter(QPainter* p, const QVector<HFLine>& lines, const QRectF& area, int page, int pageCount);
// The plain text of a line part as printed, for tests and tips.
QString partText(const QVector<HFRun>& runs, int page, int pageCount);

} // namespace kw::print

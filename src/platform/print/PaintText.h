#pragma once
// Text drawing for printouts. Words are drawn one by one with the gaps left for the spaces: the
// Korean fonts' space glyph reaches a PDF's text layer as a control character, so text drawn in
// one piece would copy and search without its spaces.
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

namespace kw::print {

// Draws one line of text with its baseline starting at pos, in the painter's font and pen.
void drawTextLine(QPainter* p, const QPointF& pos, const QString& text);
// Draws text in a rectangle with Qt alignment flags (Qt::TextWordWrap breaks at words, "\n" starts
// a line); text that does not fit is clipped to the rectangle.
void drawTextBox(QPainter* p, const QRectF& rect, int flags, const QString& text);

} // namespace kw::print

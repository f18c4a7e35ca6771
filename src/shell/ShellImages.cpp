/*
 * Draws every shell picture with QPainter at run time: a static table maps each key to a drawing
 * routine that paints on a 32 x 32 grid, and shellPicture scales the painter so one routine serves
 * any pixel size. Small helpers draw shared pieces (a shaded tile, a head and body, a ruled sheet,
 * a lens, a tick, a cross, a centred glyph, a printer, a square with panels, an envelope), and the
 * table entries combine them in order. toolbarPictureKeys and buttonPictureKeys list the keys of
 * the two groups, and programIcon builds a multi-size icon from the "프로그램" entry. The table is
 * built on the first lookup and only read afterwards.
 */
#include "shell/ShellImages.h"
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <functional>
#include <map>

namespace kw::shell {
namespace {


// Every picture is drawn on a 32 x 32 grid and scaled to the size asked for.
using Draw = std::function<void(QPainter&)>;

// Paints the rounded background square under most toolbar pictures: a vertical gradient from a
// lighter shade at y 0 to the given colour at y 32, outlined in a darker shade. The rect runs from
// 1.5 to 30.5, so the 1-unit pen centred on that edge stays inside the grid. The tile's pen and
// brush stay set on the painter, so callers set their own afterwards.
void tile(QPainter& p, const QColor& c)
{
    QLinearGradient g(0, 0, 0, 32);
    g.setColorAt(0, c.lighter(135));
    g.setColorAt(1, c);
    p.setPen(QPen(c.darker(140), 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 6, 6);
}

QPen white(double w = 2.2) { return QPen(Qt::white, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// Draws a head and body centred on (x, y) with the caller's pen and brush, scaled by s. The head
// is a circle of radius 4s at y − 5s. The body is a closed Bézier hump starting at y + 9s; its
// control points at y + s lift its middle to y + 3s (0.25·9 + 0.75·1). At s 1 on (16, 16) the head
// spans y 7..15 and the body y 19..25.
void person(QPainter& p, double x, double y, double s)
{
    p.drawEllipse(QPointF(x, y - 5 * s), 4 * s, 4 * s);
    QPainterPath body;
    body.moveTo(x - 8 * s, y + 9 * s);
    body.cubicTo(x - 8 * s, y + 1 * s, x + 8 * s, y + 1 * s, x + 8 * s, y + 9 * s);
    body.closeSubpath();
    p.drawPath(body);
}

// Draws a white sheet from (7, 4) to (25, 28) with a grey edge and five ruled lines in the given
// colour, 4 units apart at y 9, 13, 17, 21 and 25, each from x 10 to 22. Callers draw a symbol
// over it afterwards.
void document(QPainter& p, const QColor& line)
{
    p.setPen(QPen(QColor(90, 90, 90), 1.2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7, 4, 18, 24));
    p.setPen(QPen(line, 1.6));
    for (int i = 0; i < 5; ++i) p.drawLine(QPointF(10, 9 + i * 4), QPointF(22, 9 + i * 4));
}

// Draws a lens circle of radius 6 on (x, y), filled with white at alpha 170 so lines beneath stay
// faintly visible, and a handle from 4.5 to 10 units down-right of the centre. At (13, 13) the
// handle ends at (23, 23).
void magnifier(QPainter& p, double x, double y, const QColor& c)
{
    p.setPen(QPen(c, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawEllipse(QPointF(x, y), 6, 6);
    p.drawLine(QPointF(x + 4.5, y + 4.5), QPointF(x + 10, y + 10));
}

// Draws a tick as one open path (7, 16) → (13, 23) → (25, 8). The brush is cleared first because
// drawPath would otherwise fill the triangle the path encloses.
void check(QPainter& p, const QColor& c)
{
    p.setPen(QPen(c, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(7, 16);
    path.lineTo(13, 23);
    path.lineTo(25, 8);
    p.drawPath(path);
}

// Draws two corner-to-corner strokes across the square 8..24. Lines take no brush, so the caller's
// brush does not matter.
void cross(QPainter& p, const QColor& c)
{
    p.setPen(QPen(c, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 8), QPointF(24, 24));
    p.drawLine(QPointF(24, 8), QPointF(8, 24));
}

// Centres text in the whole 32-unit cell in bold at pixel size px. The size is in grid units, so
// the glyph scales with the painter. If the named family is missing, Qt substitutes another font.
void letter(QPainter& p, const QString& text, const QColor& c, int px)
{
    QFont f(QStringLiteral("NanumGothic"));
    f.setPixelSize(px);
    f.setBold(true);
    p.setFont(f);
    p.setPen(c);
    p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, text);
}

// Draws paper behind the printer (9..23, 4..13), a grey body (4..28, 12..23) and a sheet in front
// (9..23, 19..28). Each later rectangle covers the earlier ones where they overlap, so the order
// of these calls sets what shows.
void printer(QPainter& p)
{
    p.setPen(QPen(QColor(70, 70, 70), 1.2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 4, 14, 9));
    p.setBrush(QColor(120, 130, 145));
    p.drawRoundedRect(QRectF(4, 12, 24, 11), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 19, 14, 9));
}

// Draws a square in colour c with a darker border, a white strip at the top (9..23, 5..13) and a
// light grey panel lower down (9..23, 17..27). The strip shares the square's top edge at y 5.
void disk(QPainter& p, const QColor& c)
{
    p.setPen(QPen(c.darker(150), 1.2));
    p.setBrush(c);
    p.drawRoundedRect(QRectF(5, 5, 22, 22), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 5, 14, 8));
    p.setBrush(QColor(230, 230, 230));
    p.drawRect(QRectF(9, 17, 14, 10));
}

// Draws a white rectangle from (5, 9) to (27, 24) with two lines from its top corners meeting at
// (16, 18).
void envelope(QPainter& p)
{
    p.setPen(QPen(QColor(60, 60, 60), 1.4));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5, 9, 22, 15));
    p.drawLine(QPointF(5, 9), QPointF(16, 18));
    p.drawLine(QPointF(27, 9), QPointF(16, 18));
}

// Returns the key → drawing table. The function-local static is initialised once on first use,
// which C++ makes thread-safe, and is never rebuilt. Lookups compare whole QStrings, so a key must
// match exactly.
const std::map<QString, Draw>& pictures()
{
    // Each lambda gets a painter that shellPicture has already scaled and antialiased, and it
    // works in 0..32 grid units. Pen and brush carry over from one helper call to the next inside
    // a lambda, so the order of calls decides the colours used.
    static const std::map<QString, Draw> table = {
        // Toolbar pictures.
        {QStringLiteral("사원관리"), [](QPainter& p) { tile(p, QColor(52, 120, 200)); p.setPen(Qt::NoPen); p.setBrush(Qt::white); person(p, 16, 16, 1.0); }},
        {QStringLiteral("부서관리"), [](QPainter& p) {
             // The lines are drawn first and the white boxes after, so the box at the top and the
             // two at the bottom meet the line ends at y 11 and y 20.
             tile(p, QColor(40, 150, 120));
             p.setPen(white(1.6));
             p.drawLine(QPointF(16, 11), QPointF(16, 16));
             p.drawLine(QPointF(8, 16), QPointF(24, 16));
             p.drawLine(QPointF(8, 16), QPointF(8, 20));
             p.drawLine(QPointF(24, 16), QPointF(24, 20));
             p.setBrush(Qt::white);
             p.drawRect(QRectF(11, 5, 10, 6));
             p.drawRect(QRectF(4, 20, 8, 6));
             p.drawRect(QRectF(20, 20, 8, 6));
         }},
        {QStringLiteral("직위관리"), [](QPainter& p) {
             tile(p, QColor(150, 95, 190));
             p.setPen(white(2.6));
             p.setBrush(Qt::NoBrush);
             // Draws three chevrons 6 units apart, with peaks at y 7, 13 and 19 and ends at y 13,
             // 19 and 25. NoBrush keeps the open paths from being filled as triangles.
             for (int i = 0; i < 3; ++i) {
                 QPainterPath c;
                 c.moveTo(8, 13 + i * 6);
                 c.lineTo(16, 7 + i * 6);
                 c.lineTo(24, 13 + i * 6);
                 p.drawPath(c);
             }
         }},
        {QStringLiteral("계정관리"), [](QPainter& p) {
             tile(p, QColor(210, 140, 40));
             p.setPen(white(2));
             // Draws four rows 5 units apart, at y 9, 14, 19 and 24. The round-capped 2-unit pen
             // turns drawPoint into a round dot at x 8, followed by a line from x 12 to 25.
             for (int i = 0; i < 4; ++i) {
                 p.drawPoint(QPointF(8, 9 + i * 5));
                 p.drawLine(QPointF(12, 9 + i * 5), QPointF(25, 9 + i * 5));
             }
         }},
        {QStringLiteral("급여계산"), [](QPainter& p) {
             tile(p, QColor(60, 160, 70));
             p.setPen(Qt::NoPen);
             p.setBrush(Qt::white);
             p.drawRoundedRect(QRectF(8, 5, 16, 22), 2, 2);
             // The brush switches back to the tile colour to mark a strip and keys on the white
             // panel.
             p.setBrush(QColor(60, 160, 70));
             p.drawRect(QRectF(10, 7, 12, 5));
             // Draws a 3 x 3 grid of 3-unit keys, stepping 4.3 across from x 10 and 4.2 down from
             // y 14. The last key ends at 10 + 2·4.3 + 3 = 21.6 and 14 + 2·4.2 + 3 = 25.4, inside
             // the 8..24 by 5..27 panel.
             for (int r = 0; r < 3; ++r)
                 for (int c = 0; c < 3; ++c) p.drawRect(QRectF(10 + c * 4.3, 14 + r * 4.2, 3, 3));
         }},
        {QStringLiteral("급여내역"), [](QPainter& p) { document(p, QColor(52, 120, 200)); letter(p, QStringLiteral("₩"), QColor(200, 60, 60), 11); }},
        {QStringLiteral("급여상세"), [](QPainter& p) { document(p, QColor(120, 120, 120)); magnifier(p, 19, 18, QColor(52, 90, 170)); }},
        {QStringLiteral("스케줄"), [](QPainter& p) {
             p.setPen(QPen(QColor(90, 90, 90), 1.2));
             p.setBrush(Qt::white);
             p.drawRect(QRectF(4, 7, 24, 21));
             p.setBrush(QColor(210, 60, 60));
             // The red band is painted over the top 6 units of the white frame.
             p.drawRect(QRectF(4, 7, 24, 6));
             p.setPen(QPen(QColor(120, 120, 120), 1));
             // Draws a 5 x 3 grid of 2.4-unit squares, 4.2 apart across from x 6.5 and 4 apart
             // down from y 15.5. The last column ends at 6.5 + 4·4.2 + 2.4 = 25.7, inside the
             // 4..28 frame.
             for (int r = 0; r < 3; ++r)
                 for (int c = 0; c < 5; ++c) p.drawRect(QRectF(6.5 + c * 4.2, 15.5 + r * 4, 2.4, 2.4));
             p.setPen(QPen(QColor(60, 60, 60), 2));
             // The two posts run from y 4 to 9 across the band's top edge. They are drawn last so
             // they lie over it.
             p.drawLine(QPointF(10, 4), QPointF(10, 9));
             p.drawLine(QPointF(22, 4), QPointF(22, 9));
         }},
        {QStringLiteral("현금출납"), [](QPainter& p) {
             p.setPen(QPen(QColor(170, 120, 0), 1.4));
             // The gradient's centre at (13, 12) sits up and left of the circle's centre (16, 16),
             // so the bright part falls on that side.
             QRadialGradient g(QPointF(13, 12), 16);
             g.setColorAt(0, QColor(255, 235, 120));
             g.setColorAt(1, QColor(230, 170, 20));
             p.setBrush(g);
             p.drawEllipse(QPointF(16, 16), 13, 13);
             letter(p, QStringLiteral("₩"), QColor(140, 90, 0), 16);
         }},
        {QStringLiteral("문자전송"), [](QPainter& p) {
             tile(p, QColor(230, 120, 40));
             p.setPen(Qt::NoPen);
             p.setBrush(Qt::white);
             QPainterPath b;
             // The bubble and its tail are two subpaths of one path. drawPath fills the open tail
             // (10, 20) → (9, 27) → (16, 20) as a triangle joined to the rounded rect.
             b.addRoundedRect(QRectF(5, 7, 22, 14), 5, 5);
             b.moveTo(10, 20);
             b.lineTo(9, 27);
             b.lineTo(16, 20);
             p.drawPath(b);
             p.setBrush(QColor(230, 120, 40));
             // Draws three dots in the tile colour at x 11, 16 and 21 on y 14, over the white
             // bubble.
             for (int i = 0; i < 3; ++i) p.drawEllipse(QPointF(11 + i * 5, 14), 1.6, 1.6);
         }},
        {QStringLiteral("자료백업"), [](QPainter& p) {
             disk(p, QColor(60, 90, 160));
             p.setPen(QPen(QColor(220, 60, 60), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
             // Draws a downward arrow over the square: a shaft from y 18 to 26 and two heads
             // meeting at its tip (16, 26).
             p.drawLine(QPointF(16, 18), QPointF(16, 26));
             p.drawLine(QPointF(12.5, 22.5), QPointF(16, 26));
             p.drawLine(QPointF(19.5, 22.5), QPointF(16, 26));
         }},
        {QStringLiteral("종료"), [](QPainter& p) {
             tile(p, QColor(200, 50, 50));
             p.setPen(white(2.8));
             p.setBrush(Qt::NoBrush);
             // Arc angles are in sixteenths of a degree, counter-clockwise from three o'clock.
             // Starting at 120° and spanning 300° ends at 60°, which leaves a 60° gap centred on
             // the top, where the line from y 6 to 15 passes.
             p.drawArc(QRectF(8, 8, 16, 16), 120 * 16, 300 * 16);
             p.drawLine(QPointF(16, 6), QPointF(16, 15));
         }},
        // Button pictures.
        {QStringLiteral("닫기"), [](QPainter& p) { cross(p, QColor(200, 50, 50)); }},
        {QStringLiteral("영수증"), [](QPainter& p) {
             p.setPen(QPen(QColor(90, 90, 90), 1.2));
             p.setBrush(Qt::white);
             QPainterPath r;
             r.moveTo(7, 3);
             r.lineTo(25, 3);
             r.lineTo(25, 29);
             // Draws the zigzag bottom edge from right to left, 3 units per step, at x 23.5, 20.5,
             // 17.5, 14.5, 11.5 and 8.5. Even steps go to y 27 and odd ones to y 29. The path then
             // runs to (7, 29) and closes up the left side.
             for (int i = 0; i < 6; ++i) r.lineTo(25 - 3 * i - 1.5, i % 2 ? 29 : 27);
             r.lineTo(7, 29);
             r.closeSubpath();
             p.drawPath(r);
             p.setPen(QPen(QColor(60, 60, 60), 1.5));
             for (int i = 0; i < 4; ++i) p.drawLine(QPointF(10, 8 + i * 4.5), QPointF(22, 8 + i * 4.5));
         }},
        {QStringLiteral("초기화"), [](QPainter& p) {
             p.setPen(QPen(QColor(40, 130, 200), 3, Qt::SolidLine, Qt::RoundCap));
             p.setBrush(Qt::NoBrush);
             // Draws an arc from 60° through 280° counter-clockwise, leaving an 80° gap at the
             // upper right. The arc starts near (21, 7.3), which is 16 + 10·cos 60° and 16 −
             // 10·sin 60°, where the triangle below is placed.
             p.drawArc(QRectF(6, 6, 20, 20), 60 * 16, 280 * 16);
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(40, 130, 200));
             QPainterPath a;
             a.moveTo(22, 3);
             a.lineTo(27, 11);
             a.lineTo(18, 11);
             a.closeSubpath();
             p.drawPath(a);
         }},
        {QStringLiteral("팩스"), [](QPainter& p) { printer(p); letter(p, QStringLiteral("F"), QColor(40, 90, 160), 9); }},
        {QStringLiteral("문자"), [](QPainter& p) { envelope(p); }},
        {QStringLiteral("도움말"), [](QPainter& p) {
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(40, 120, 210));
             p.drawEllipse(QPointF(16, 16), 13, 13);
             letter(p, QStringLiteral("?"), Qt::white, 20);
         }},
        {QStringLiteral("복사"), [](QPainter& p) {
             p.setPen(QPen(QColor(80, 80, 80), 1.3));
             p.setBrush(QColor(235, 235, 235));
             // The grey back sheet is drawn first, and the white front sheet, offset by (7, 6),
             // covers part of it.
             p.drawRect(QRectF(5, 4, 15, 19));
             p.setBrush(Qt::white);
             p.drawRect(QRectF(12, 10, 15, 19));
         }},
        {QStringLiteral("삭제"), [](QPainter& p) {
             p.setPen(QPen(QColor(90, 90, 90), 1.3));
             p.setBrush(QColor(220, 220, 225));
             p.drawRect(QRectF(9, 10, 14, 18));
             p.drawRect(QRectF(6, 6, 20, 4));
             p.drawRect(QRectF(13, 3, 6, 3));
             p.setPen(QPen(QColor(200, 50, 50), 1.6));
             // Draws three red lines at x 12.5, 16 and 19.5, from y 13 to 25, inside the 9..23
             // body.
             for (int i = 0; i < 3; ++i) p.drawLine(QPointF(12.5 + i * 3.5, 13), QPointF(12.5 + i * 3.5, 25));
         }},
        {QStringLiteral("선택"), [](QPainter& p) {
             p.setPen(QPen(QColor(90, 90, 90), 1.3));
             p.setBrush(Qt::white);
             p.drawRect(QRectF(5, 5, 22, 22));
             check(p, QColor(40, 120, 210));
         }},
        {QStringLiteral("수정"), [](QPainter& p) {
             // Moving the origin to the centre and rotating 45° lets the pencil be drawn upright
             // about (0, 0), from y −15 to 14, and shown diagonally. The transform affects only
             // this drawing, because shellPicture makes a fresh painter for each picture.
             p.translate(16, 16);
             p.rotate(45);
             p.setPen(QPen(QColor(120, 80, 20), 1.2));
             p.setBrush(QColor(250, 200, 60));
             p.drawRect(QRectF(-4, -13, 8, 20));
             p.setBrush(QColor(240, 150, 150));
             p.drawRect(QRectF(-4, -15, 8, 3));
             QPainterPath tip;
             tip.moveTo(-4, 7);
             tip.lineTo(4, 7);
             tip.lineTo(0, 14);
             tip.closeSubpath();
             p.setBrush(QColor(240, 220, 180));
             p.drawPath(tip);
         }},
        {QStringLiteral("엑셀"), [](QPainter& p) {
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(30, 120, 70));
             p.drawRoundedRect(QRectF(4, 4, 24, 24), 3, 3);
             // Draws a white 3.4-unit cross over the green rounded square.
             p.setPen(QPen(Qt::white, 3.4, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(10, 9), QPointF(22, 23));
             p.drawLine(QPointF(22, 9), QPointF(10, 23));
         }},
        {QStringLiteral("인쇄"), [](QPainter& p) { printer(p); }},
        {QStringLiteral("저장"), [](QPainter& p) { disk(p, QColor(50, 100, 180)); }},
        {QStringLiteral("조회"), [](QPainter& p) { magnifier(p, 13, 13, QColor(50, 90, 160)); }},
        {QStringLiteral("추가"), [](QPainter& p) {
             p.setPen(QPen(QColor(40, 150, 60), 5, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(16, 6), QPointF(16, 26));
             // Draws two 20-unit strokes crossing at (16, 16).
             p.drawLine(QPointF(6, 16), QPointF(26, 16));
         }},
        {QStringLiteral("확인"), [](QPainter& p) { check(p, QColor(40, 150, 60)); }},
        // The login button and the program icon.
        {QStringLiteral("로그인"), [](QPainter& p) {
             p.setPen(QPen(QColor(150, 110, 10), 1.4));
             p.setBrush(QColor(250, 205, 60));
             p.drawEllipse(QPointF(10, 16), 7, 7);
             // The shaft starts at x 16, inside the circle, whose edge is at x 17. It is drawn
             // after the circle, so it covers that overlap.
             p.drawRect(QRectF(16, 14, 13, 4));
             p.drawRect(QRectF(23, 18, 3, 4));
             p.setBrush(Qt::white);
             // The white hole is drawn last so it sits over the circle's fill.
             p.drawEllipse(QPointF(9, 16), 2.2, 2.2);
         }},
        {QStringLiteral("프로그램"), [](QPainter& p) {
             tile(p, QColor(40, 100, 190));
             // Draws the same glyph as the coin picture, in white at size 20 over a tile.
             letter(p, QStringLiteral("₩"), Qt::white, 20);
         }},
    };
    return table;
}
} // namespace

QStringList toolbarPictureKeys()
{
    // Returns the keys in toolbar order. Each one must exist in pictures(), because shellPicture
    // returns a null pixmap for any key missing from the table.
    return {QStringLiteral("사원관리"), QStringLiteral("부서관리"), QStringLiteral("직위관리"), QStringLiteral("계정관리"), QStringLiteral("급여계산"), QStringLiteral("급여내역"),
            QStringLiteral("급여상세"), QStringLiteral("스케줄"),   QStringLiteral("현금출납"), QStringLiteral("문자전송"), QStringLiteral("자료백업"), QStringLiteral("종료")};
}

QStringList buttonPictureKeys()
{
    // Returns the sixteen button keys. frmMain::hasImageListKey treats this list as the set of
    // valid button-picture keys.
    return {QStringLiteral("닫기"), QStringLiteral("영수증"), QStringLiteral("초기화"), QStringLiteral("팩스"), QStringLiteral("문자"), QStringLiteral("도움말"), QStringLiteral("복사"), QStringLiteral("삭제"),
            QStringLiteral("선택"), QStringLiteral("수정"), QStringLiteral("엑셀"), QStringLiteral("인쇄"), QStringLiteral("저장"), QStringLiteral("조회"), QStringLiteral("추가"), QStringLiteral("확인")};
}

QPixmap shellPicture(const QString& key, int size)
{
    // A key missing from the table returns a null QPixmap before any pixmap is allocated.
    const auto it = pictures().find(key);
    if (it == pictures().end()) return QPixmap();
    QPixmap pm(size, size);
    // The pixmap is filled transparent first, so only what a picture draws is visible and corners
    // outside a tile stay see-through.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Scaling by size / 32 maps grid coordinates onto the pixmap. For example, size 24 gives a
    // scale of 0.75, so the tile's 1.5..30.5 rect lands at 1.125..22.875.
    p.scale(size / 32.0, size / 32.0);
    it->second(p);
    return pm;
}

QIcon programIcon()
{
    QIcon icon;
    // Adds the picture at five sizes, so the QIcon can pick the closest stored pixmap for each use
    // instead of scaling a single one.
    for (int s : {16, 24, 32, 48, 64}) icon.addPixmap(shellPicture(QStringLiteral("프로그램"), s));
    return icon;
}

} // namespace kw::shell

/*
 * Draws the printed form pictures with a QPainter: DrawFormPicture picks one of four drawing
 * functions by FormPicture, and each builds its page from Form's lines, framed boxes, grey bands
 * and captions at fixed pixel coordinates. Form holds only a reference to the caller's painter.
 * Its caption method measures every candidate font size through captionLines, which breaks text
 * into lines for a given width. DrawFormPicture saves and restores the painter around the drawing,
 * so the pen and brush Form sets do not leak to the caller. FormPictureImage renders the same
 * drawing onto a fresh white image.
 */
#include "printing/ui/FormPictures.h"
#include "platform/print/PaintText.h"
#include "printing/PrintingText.h"
#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>

namespace kw::printing {
namespace {

// Fill of heading rows; callers inset bands one pixel inside their box so the frame stays visible.
const QColor kBand(230, 230, 230);

// The lines of a caption in a cell `width` wide: each paragraph whole, or with `wrap` broken at
// blanks, and a word wider than the cell broken between its letters (after a closing bracket where
// one allows it, so "사업자(주민)등록번호" breaks as "사업자(주민)" and "등록번호").
QStringList captionLines(const QString& text, const QFontMetricsF& fm, double width, bool wrap)
{
    // Half a pixel of slack keeps fractional advances that round just past the width from forcing
    // a break.
    const auto fits = [&](const QString& t) { return fm.horizontalAdvance(t) <= width + 0.5; };
    QStringList lines;
    for (const QString& para : text.split(QLatin1Char('\n'))) {
        // Without wrap a too-wide paragraph stays one line; caption then shrinks the font instead.
        if (!wrap || fits(para)) {
            lines << para;
            continue;
        }
        QString line;
        // SkipEmptyParts collapses runs of blanks, so rejoined words are always separated by
        // exactly one blank.
        for (QString word : para.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (fits(joined)) {
                line = joined;
                continue;
            }
            // The current line is closed before the word that overflowed it is placed; the word
            // then starts a new line, split first if it alone is too wide.
            if (!line.isEmpty()) lines << line;
            // The size guard ends the loop on a single letter wider than the cell, which is then
            // kept whole. The inner search never goes below one letter, so each pass shortens the
            // word.
            while (!fits(word) && word.size() > 1) {
                int n = int(word.size()) - 1;
                while (n > 1 && !fits(word.left(n))) --n;
                // For "사업자(주민)등록번호", if the longest fitting prefix is 8 letters "사업자(주민)등", the
                // bracket is at index 6, 7 < 8, so the cut moves to 7 and the piece is "사업자(주민)".
                // Index 0 and a bracket already at the cut leave n unchanged.
                const int bracket = int(word.left(n).lastIndexOf(QLatin1Char(')')));
                if (bracket >= 1 && bracket + 1 < n) n = bracket + 1;
                lines << word.left(n);
                word = word.mid(n);
            }
            // The tail, which now fits or is one letter, starts the next line so following words
            // can join it.
            line = word;
        }
        if (!line.isEmpty()) lines << line;
    }
    return lines;
}

// Painter wrapper for the drawing functions; construction sets a 1-pixel black pen and no brush on
// the caller's painter, which must outlive the Form.
class Form {
public:
    explicit Form(QPainter& p) : m_p(p)
    {
        m_p.setPen(QPen(Qt::black, 1.0));
        m_p.setBrush(Qt::NoBrush);
    }
    void line(double x1, double y1, double x2, double y2) { m_p.drawLine(QPointF(x1, y1), QPointF(x2, y2)); }
    void hline(double y, double x1, double x2) { line(x1, y, x2, y); }
    void vline(double x, double y1, double y2) { line(x, y1, x, y2); }
    // Saved and restored so a thicker frame pen does not carry over to later lines.
    void box(double x1, double y1, double x2, double y2, double width = 1.0)
    {
        m_p.save();
        m_p.setPen(QPen(Qt::black, width));
        m_p.drawRect(QRectF(QPointF(x1, y1), QPointF(x2, y2)));
        m_p.restore();
    }
    void band(double x1, double y1, double x2, double y2) { m_p.fillRect(QRectF(QPointF(x1, y1), QPointF(x2, y2)), kBand); }
    // A caption centred in a cell; px is the font's pixel size. The caption stands whole in its cell:
    // with Qt::TextWordWrap its lines break at blanks and, where a word is wider than the cell,
    // between its letters; a caption still too wide, or whose lines are together taller than the
    // cell, takes a smaller font. A caption of one line that is no wider than its cell keeps its
    // designed size: it stands centred on the cell's middle, as the title does on its band.
    void caption(double x1, double y1, double x2, double y2, const QString& text, double px = 13, bool bold = false,
                 int align = Qt::AlignCenter)
    {
        // Three pixels of inset on each side keep text off the vertical rules; the height is
        // unchanged.
        const QRectF cell = QRectF(QPointF(x1, y1), QPointF(x2, y2)).adjusted(3, 0, -3, 0);
        QFont f(QStringLiteral("굴림"));
        f.setBold(bold);
        QStringList lines;
        // Tries the designed size, then one pixel less each time, stopping at the first size that
        // fits or at 5 pixels even if still too large. Metrics come from the painter's device, so
        // the measurement matches the resolution drawn at.
        for (int size = int(px);; --size) {
            f.setPixelSize(size);
            const QFontMetricsF fm(f, m_p.device());
            lines = captionLines(text, fm, cell.width(), (align & Qt::TextWordWrap) != 0);
            bool fits = lines.size() == 1 || lines.size() * fm.height() <= cell.height() + 0.5;
            for (const QString& l : lines)
                fits = fits && fm.horizontalAdvance(l) <= cell.width() + 0.5;
            if (fits || size <= 5) break;
        }
        m_p.save();
        m_p.setFont(f);
        m_p.setPen(Qt::black);
        // The lines are already broken here, so the wrap flag is removed before the text is drawn.
        kw::print::drawTextBox(&m_p, cell, align & ~Qt::TextWordWrap, lines.join(QLatin1Char('\n')));
        m_p.restore();
    }
    QPainter& p() { return m_p; }

private:
    QPainter& m_p;
};

// The statement title: the blanks for year and month before 년 and 월, then 급여명세서, underlined.
// 년 and 월 stand centred on 307 and 384.5 pixels, in boxes wide enough for their designed size.
void title(Form& f, double top, double underline)
{
    f.caption(293, top, 321, top + 21, QStringLiteral("년"), 19);
    f.caption(370, top, 399, top + 21, QStringLiteral("월"), 19);
    f.caption(436, top, 570, top + 21, QStringLiteral("급여명세서"), 22, true);
    f.hline(underline, 211, 570);
}

// The staff box: a caption row and three rows of label/value pairs.
void staffBox(Form& f, double top, double captionEnd, const double rowEnds[3], double x1, double x2,
              const double cols[3])
{
    // The box bottom is the last row's end, so only the first two row ends get their own line
    // below.
    f.box(x1, top, x2, rowEnds[2], 1.5);
    f.band(x1 + 1, top + 1, x2 - 1, captionEnd);
    f.caption(x1, top, x2, captionEnd, QStringLiteral("사 원 내 역"), 14, true);
    f.hline(captionEnd, x1, x2);
    const QString labels[3][2] = {{QStringLiteral("성 명"), QStringLiteral("부 서")}, {QStringLiteral("사 번"), QStringLiteral("직 위")}, {QStringLiteral("입 사 일"), QStringLiteral("계좌번호")}};
    // y is the top of the row being labelled; labels fill the first and third columns, leaving the
    // second and fourth for values.
    double y = captionEnd;
    for (int r = 0; r < 3; ++r) {
        if (r < 2)
            f.hline(rowEnds[r], x1, x2);
        f.caption(x1, y, cols[0], rowEnds[r], labels[r][0]);
        f.caption(cols[1], y, cols[2], rowEnds[r], labels[r][1]);
        y = rowEnds[r];
    }
    // Vertical rules start below the caption row, so the caption spans the full width.
    for (int c = 0; c < 3; ++c)
        f.vline(cols[c], captionEnd, rowEnds[2]);
}

// Classic statement: title, staff box, a pay table under three group headings, and a separate box
// below.
void classicStatement(Form& f)
{
    title(f, 114, 139);
    const double rows[3] = {259, 283, 308};
    const double cols[3] = {184, 382, 497};
    staffBox(f, 194, 233, rows, 68, 711, cols);

    // Pay table: heading, then 19 rows of about 26 pixels.
    f.box(68, 316, 711, 849, 1.5);
    f.band(69, 317, 710, 356);
    f.caption(68, 316, 263, 356, QStringLiteral("급여기초 내역"), 14, true);
    f.caption(263, 316, 487, 356, QStringLiteral("지 급 내 역"), 14, true);
    f.caption(487, 316, 711, 356, QStringLiteral("공 제 내 역"), 14, true);
    f.hline(356, 68, 711);
    // The 19 rows share 356..849 evenly: r = 1 gives 356 + 493/19 ≈ 381.95.
    for (int r = 1; r < 19; ++r)
        f.hline(356 + r * (849.0 - 356) / 19, 68, 711);
    // Only 263 and 487 rise into the heading, splitting its three groups; the others start below
    // it.
    for (double x : {166.0, 263.0, 378.0, 487.0, 610.0})
        f.vline(x, x == 263.0 || x == 487.0 ? 316 : 356, 849);

    f.box(69, 908, 712, 989, 1.0);
}

// The body of the current statement forms (short and long).
void currentStatement(Form& f, bool longForm)
{
    // Current statement forms: the long form splits the deduction side into two item/amount pairs,
    // the short form keeps one pair.
    title(f, 58, 83);
    const double rows[3] = {203, 227, 252};
    const double cols[3] = {183, 381, 496};
    staffBox(f, 138, 177, rows, 67, 710, cols);

    // 세부 내역
    f.box(67, 264, 710, 603, 1.5);
    f.band(68, 265, 709, 290);
    f.caption(67, 264, 710, 290, QStringLiteral("세 부 내 역"), 14, true);
    f.hline(290, 67, 710);
    f.caption(67, 290, 381, 316, QStringLiteral("지 급 내 역"), 13, true);
    f.caption(381, 290, 710, 316, QStringLiteral("공 제 내 역"), 13, true);
    f.hline(316, 67, 710);
    f.caption(67, 316, 149, 343, QStringLiteral("임금 항목"));
    f.caption(149, 316, 230, 343, QStringLiteral("지급 금액"));
    f.caption(230, 316, 307, 343, QStringLiteral("임금 항목"));
    f.caption(307, 316, 381, 343, QStringLiteral("지급 금액"));
    if (longForm) {
        f.caption(381, 316, 465, 343, QStringLiteral("공제 항목"));
        f.caption(465, 316, 550, 343, QStringLiteral("공제 금액"));
        f.caption(550, 316, 633, 343, QStringLiteral("공제 항목"));
        f.caption(633, 316, 710, 343, QStringLiteral("공제 금액"));
    } else {
        f.caption(381, 316, 550, 343, QStringLiteral("공제 항목"));
        f.caption(550, 316, 710, 343, QStringLiteral("공제 금액"));
    }
    f.hline(343, 67, 710);
    // Eight rows of 26 from 343 reach 343 + 8 × 26 = 551, where the totals rows start and the
    // column rules end.
    for (int r = 1; r <= 8; ++r)
        f.hline(343 + r * 26, 67, 710);
    for (double x : {149.0, 230.0, 307.0})
        f.vline(x, 316, 551);
    f.vline(381, 290, 603);
    if (longForm)
        for (double x : {465.0, 550.0, 633.0})
            f.vline(x, 316, 551);
    else
        f.vline(550, 316, 551);
    f.hline(577, 67, 710);
    f.caption(67, 551, 230, 577, QStringLiteral("지급액 계"), 13, true);
    f.vline(230, 551, 577);
    f.caption(381, 551, 550, 577, QStringLiteral("공제액 계"), 13, true);
    f.vline(550, 551, 603);
    f.caption(381, 577, 550, 603, QStringLiteral("실수령액"), 13, true);
    // The left half below the totals holds the hourly wage line, outside the box's frame.
    f.p().fillRect(QRectF(66, 578, 315, 26), Qt::white);
    f.vline(381, 577, 603);

    // Working times.
    f.box(67, 615, 710, 667, 1.5);
    f.band(68, 616, 709, 641);
    const QString heads[5] = {QStringLiteral("근로일수"), QStringLiteral("총 근로시간수"), QStringLiteral("연장근로시간수"), QStringLiteral("야간근로시간수"), QStringLiteral("휴일근로시간수")};
    const double edges[6] = {67, 196, 324, 452, 582, 710};
    for (int i = 0; i < 5; ++i)
        f.caption(edges[i], 615, edges[i + 1], 641, heads[i]);
    f.hline(641, 67, 710);
    for (int i = 1; i < 5; ++i)
        f.vline(edges[i], 615, 667);

    // 계산 방법: nine rows.
    f.box(67, 679, 710, 965, 1.5);
    f.band(68, 680, 709, 705);
    f.caption(67, 679, 710, 705, QStringLiteral("계 산 방 법"), 14, true);
    f.hline(705, 67, 710);
    f.caption(67, 705, 230, 731, QStringLiteral("구분"));
    f.caption(230, 705, 550, 731, QStringLiteral("산출식 또는 산출방법"));
    f.caption(550, 705, 710, 731, QStringLiteral("지급액"));
    // Lines at r = 0..9 run from 731 to 731 + 9 × 26 = 965, the box bottom: nine rows of 26.
    for (int r = 0; r <= 9; ++r)
        f.hline(731 + r * 26, 67, 710);
    f.vline(230, 705, 965);
    f.vline(550, 705, 965);

    f.box(67, 978, 710, 1049, 1.0);
}

// Continuation page: the staff box again, then a calculation table filling the rest of the page.
void continuation(Form& f)
{
    title(f, 59, 84);
    const double rows[3] = {204, 228, 253};
    const double cols[3] = {183, 381, 496};
    staffBox(f, 139, 178, rows, 67, 710, cols);
    f.box(67, 265, 710, 1045, 1.5);
    f.band(68, 266, 709, 291);
    f.caption(67, 265, 710, 291, QStringLiteral("계 산 방 법 (계속)"), 14, true);
    f.hline(291, 67, 710);
    f.caption(67, 291, 230, 317, QStringLiteral("구분"));
    f.caption(230, 291, 550, 317, QStringLiteral("산출식 또는 산출방법"));
    f.caption(550, 291, 710, 317, QStringLiteral("지급액"));
    // 1045 − 317 = 728 = 28 × 26, so 27 drawn lines plus the box bottom give 28 rows.
    for (int r = 0; r < 28; ++r)
        f.hline(317 + r * 26, 67, 710);
    f.vline(230, 291, 1045);
    f.vline(550, 291, 1045);
}

void withholdingReturn(Form& f)
{
    // Left and right edges shared by every part of the return.
    const double L = 52, R = 712;
    f.caption(L, 20, R, 50, QStringLiteral("원천징수이행상황신고서"), 22, true);
    f.caption(L, 50, R, 70, QStringLiteral("[ √ ] 매월   [   ] 반기   [   ] 수정   [   ] 연말   [   ] 소득처분   [   ] 환급신청"), 11);

    // Head: company cells.
    f.box(L, 74, R, 142, 1.5);
    f.hline(107, L, R);
    f.caption(L, 74, 145, 107, QStringLiteral("법인명(상호)"), 12);
    f.caption(300, 74, 392, 107, QStringLiteral("대표자(성명)"), 12);
    f.caption(L, 107, 145, 142, QStringLiteral("사업자(주민)등록번호"), 11, false, Qt::AlignCenter | Qt::TextWordWrap);
    f.caption(300, 107, 392, 142, QStringLiteral("사업장 소재지"), 12);
    f.caption(578, 107, 624, 142, QStringLiteral("전화번호"), 11);
    for (double x : {145.0, 300.0, 392.0})
        f.vline(x, 74, 142);
    f.vline(578, 107, 142);
    f.vline(624, 107, 142);

    // Part I: withholding and tax due.
    f.caption(L, 146, R, 168, QStringLiteral("① 원천징수 명세 및 납부세액"), 13, true, Qt::AlignLeft | Qt::AlignVCenter);
    f.box(L, 170, R, 645, 1.5);
    const double cols[] = {L, 145, 179, 227, 333, 399, 458, 515, 578, 664, R};
    const QString heads[] = {QStringLiteral("구분"), QStringLiteral("코드"), QStringLiteral("④인원"), QStringLiteral("⑤총지급액"), QStringLiteral("⑥소득세 등"), QStringLiteral("⑦농어촌특별세"),
                             QStringLiteral("⑧가산세"), QStringLiteral("⑨당월조정환급세액"), QStringLiteral("⑩소득세 등(가산세 포함)"), QStringLiteral("⑪농어촌특별세")};
    f.band(L + 1, 171, R - 1, 253);
    f.caption(179, 170, 515, 200, QStringLiteral("원 천 징 수 명 세"), 12, true);
    f.caption(578, 170, R, 200, QStringLiteral("납 부 세 액"), 12, true);
    f.hline(200, 179, 515);
    f.hline(200, 578, R);
    // Columns ④ to ⑧ stand under "원천징수 명세", ⑩ and ⑪ under "납부세액"; the others span the head.
    for (int i = 0; i < 10; ++i) {
        // Headings ④ to ⑧ (indices 2–6) and ⑩, ⑪ (8–9) start under their group caption at 200; the
        // rest span from 170.
        const bool grouped = (i >= 2 && i <= 6) || i >= 8;
        f.caption(cols[i], grouped ? 200 : 170, cols[i + 1], 253, heads[i], 10, false, Qt::AlignCenter | Qt::TextWordWrap);
    }
    for (int i = 1; i < 10; ++i) {
        // Rules inside a group start at 200; the group edges at 179, 515 and 578, and all other
        // rules, run from the top at 170.
        const bool inner = (i >= 3 && i <= 6) || i == 9;
        f.vline(cols[i], inner ? 200 : 170, 645);
    }
    struct Row { const char* code; const char* label; double top, bottom; };
    // A10 ends at 357, where the evenly spaced rows begin.
    const Row rowsA[] = {{"A01", "간이세액", 253, 274}, {"A02", "중도퇴사", 274, 295}, {"A03", "일용근로", 295, 316},
                         {"A04", "연말정산", 316, 336}, {"A10", "가감계", 336, 357}};
    for (const Row& r : rowsA) {
        f.hline(r.top, L, R);
        f.caption(L, r.top, 145, r.bottom, S(r.label), 11);
        f.caption(145, r.top, 179, r.bottom, QString::fromLatin1(r.code), 11);
    }
    const char* codes[] = {"A20", "A25", "A26", "A30", "A40", "A45", "A50", "A60", "A69", "A70", "A80", "A90"};
    const char* labels[] = {"퇴직소득", "사업 매월징수", "사업 연말정산", "사업 가감계", "기타소득", "연금 매월징수",
                            "연금 연말정산", "연금 가감계", "이자소득", "배당소득", "저축해지 추징", "비거주자 양도"};
    // Twelve rows share 357..624: 267 / 12 = 22.25 pixels each.
    const double step = (624.0 - 357.0) / 12;
    for (int i = 0; i < 12; ++i) {
        const double top = 357 + i * step;
        f.hline(top, L, R);
        f.caption(L, top, 145, top + step, S(labels[i]), 10);
        f.caption(145, top, 179, top + step, QString::fromLatin1(codes[i]), 11);
    }
    f.hline(624, L, R);
    f.caption(L, 624, 145, 645, QStringLiteral("총합계"), 11, true);
    f.caption(145, 624, 179, 645, QStringLiteral("A99"), 11);

    // Part II: refund adjustment.
    f.caption(L, 655, R, 677, QStringLiteral("② 환급세액 조정"), 13, true, Qt::AlignLeft | Qt::AlignVCenter);
    f.box(L, 679, R, 770, 1.5);
    f.band(L + 1, 680, R - 1, 725);
    const double c2[] = {L, 152, 252, 352, 452, 542, 632, R};
    const QString h2[] = {QStringLiteral("⑫전월미환급세액"), QStringLiteral("⑬기환급신청세액"), QStringLiteral("⑭차감잔액"), QStringLiteral("⑮일반환급"),
                          QStringLiteral("⑯신탁재산"), QStringLiteral("⑰그 밖의 환급세액"), QStringLiteral("⑱조정대상환급세액")};
    for (int i = 0; i < 7; ++i)
        f.caption(c2[i], 679, c2[i + 1], 725, h2[i], 10, false, Qt::AlignCenter | Qt::TextWordWrap);
    for (int i = 1; i < 7; ++i)
        f.vline(c2[i], 679, 770);
    f.hline(725, L, R);

    // Declaration.
    f.caption(L, 785, R, 825, QStringLiteral("원천징수의무자는 「소득세법 시행령」 제185조제1항에 따라 위의 내용을 제출하며, "
                                "위 내용을 충분히 검토하였고 원천징수의무자가 알고 있는 사실 그대로를 정확하게 "
                                "적었음을 확인합니다."), 11, false, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap);
    f.caption(180, 832, 202, 852, QStringLiteral("년"), 13);
    f.caption(258, 832, 280, 852, QStringLiteral("월"), 13);
    f.caption(335, 832, 357, 852, QStringLiteral("일"), 13);
    f.caption(180, 858, 300, 878, QStringLiteral("원천징수의무자"), 13, false, Qt::AlignLeft | Qt::AlignVCenter);
    f.caption(470, 858, 600, 878, QStringLiteral("(서명 또는 인)"), 12, false, Qt::AlignLeft | Qt::AlignVCenter);
    f.caption(L, 895, R, 915, QStringLiteral("세무서장 귀하"), 14, true, Qt::AlignLeft | Qt::AlignVCenter);
    f.hline(925, L, R);
    f.caption(L, 930, R, 1000, QStringLiteral("작성방법: ④인원은 원천징수 대상 소득의 지급인원, ⑤총지급액은 비과세 및 과세미달을 "
                                 "포함한 총지급액을 적습니다. ⑥소득세 등은 소득세와 법인세를 적습니다."),
              10, false, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
}

} // namespace

// Values with no case here draw nothing; save and restore undo the pen and brush Form sets.
void DrawFormPicture(QPainter& painter, FormPicture picture)
{
    painter.save();
    Form f(painter);
    switch (picture) {
    case FormPicture::ClassicStatement: classicStatement(f); break;
    case FormPicture::WithholdingReturn: withholdingReturn(f); break;
    case FormPicture::CurrentShort: currentStatement(f, false); break;
    case FormPicture::CurrentLong: currentStatement(f, true); break;
    case FormPicture::CurrentContinuation: continuation(f); break;
    }
    painter.restore();
}

QImage FormPictureImage(FormPicture picture)
{
    // The RGB32 image is filled white first, so the form's empty areas come out white.
    QImage img(kFormWidthPx, kFormHeightPx, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    // Antialiasing smooths the fractional-coordinate lines and the 1.5-pixel frames.
    p.setRenderHint(QPainter::Antialiasing, true);
    DrawFormPicture(p, picture);
    return img;
}

} // namespace kw::printing

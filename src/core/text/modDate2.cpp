/*
 * Turns a typed date into "yyyy-MM-dd". TypedDate pads short numeric forms against today's date
 * with FormatNumber patterns, and ParseYmdDate checks the result. MyFormatDate writes the result
 * back into the caller's text, or shows the accepted forms.
 */
#include "core/text/modDate2.h"
#include "core/text/VbConv.h"
#include "core/text/modString.h"
#include "core/modMsgBox.h"
#include "platform/os/Clock.h"
#include <QRegularExpression>

namespace kw::text {

QDate ParseYmdDate(const QString& text)
{
    // \2 requires the second separator to equal the first, so "2004-01/01" does not match.
    static const QRegularExpression re(
        QStringLiteral("^(\\d{1,4})([-/.])(\\d{1,2})\\2(\\d{1,2})$"));
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch()) return {};
    const QString y = m.captured(1);
    // A three-digit year matches the pattern but is refused.
    if (y.size() == 3) return {};
    int year = y.toInt();
    // 04 gives 2004 and 95 gives 1995.
    if (y.size() <= 2) year += year < 30 ? 2000 : 1900;
    // A month or day out of range gives an invalid QDate.
    return QDate(year, m.captured(3).toInt(), m.captured(4).toInt());
}

} // namespace kw::text

namespace {

// The typed text written in a pattern when it reads as a number; unchanged otherwise.
QString formatTyped(const QString& typed, const QString& pattern)
{
    double v = 0;
    // A text that is not a number stays as typed, so the candidate it ends up in fails to parse.
    if (!kw::text::IsNumericText(typed, &v)) return typed;
    return kw::text::FormatNumber(v, pattern);
}

} // namespace

QString TypedDate(const QString& text)
{
    const QDate today = kw::os::today();
    const int len = int(text.size());
    QString candidate;
    if (len == 1 || len == 2) {
        QDate month(today.year(), today.month(), 1);
        // A late day typed in the first days of a month means the month just ended.
        if (kw::text::Val(text) >= 25 && today.day() <= 5) month = month.addMonths(-1);
        candidate = month.toString(QStringLiteral("yyyy-MM-")) + formatTyped(text, QStringLiteral("00"));
    } else if (len == 3 || len == 4) {
        // "101" is written "-01-01" by the pattern, so the candidate is this year followed by
        // -01-01.
        candidate = QString::number(today.year()) + formatTyped(text, QStringLiteral("-00-00"));
    } else if (len == 6) {
        // "040101" is written "04-01-01", and the prefix makes "2004-01-01".
        candidate = QStringLiteral("20") + formatTyped(text, QStringLiteral("00-00-00"));
    } else if (len == 8 && !ContainsText(text, QStringLiteral("-"))) {
        candidate = formatTyped(text, QStringLiteral("0000-00-00"));
    } else {
        // Lengths 5 and 7, and 8 with a dash, are read as typed, such as "2004-1-1".
        candidate = text;
    }

    const QDate d = kw::text::ParseYmdDate(candidate);
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

bool MyFormatDate(QString& text)
{
    const QString date = TypedDate(text);
    if (!date.isEmpty()) {
        text = date;
        return true;
    }
    ShowDateFormatMessage(text);
    return false;
}

void ShowDateFormatMessage(const QString& text)
{
    const QString crlf = QStringLiteral("\r\n");
    const QStringList lines = {
        QStringLiteral("[") + text + QStringLiteral("]는 날짜형식이 아닙니다.") + QString(13, u' '),
        QString(),
        QStringLiteral(" 가능한 형식은 아래와 같습니다."),
        QString(),
        QStringLiteral("   * 2004-01-01"),
        QStringLiteral("   * 20040101"),
        QStringLiteral("   * 040101"),
        QStringLiteral("   * 0101"),
        QStringLiteral("   * 101 (※10월1일은 1001)"),
        QStringLiteral("   * 1 (당월의 일자지정시)"),
    };
    ShowInfo(lines.join(crlf));
}

QString GetWeekdayName(const QDate& date, bool shortName)
{
    static const char* const names[7] = {"월", "화", "수", "목", "금", "토", "일"};
    if (!date.isValid()) return QString();
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, the order of the table.
    const QString n = QString::fromUtf8(names[date.dayOfWeek() - 1]);
    return shortName ? n : n + QStringLiteral("요일");
}

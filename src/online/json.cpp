/*
 * Reads JSON-like text into JsonValue trees and writes them back as compact JSON, keeping numbers
 * as exact decimal digit strings. JsonDecimal parses the number runs that the Reader cuts out and
 * compares them by value. JsonValue holds one value of any kind, with dictionaries as ordered
 * key/value lists and collections as lists. The Reader walks the text once with a single position:
 * object and array call skip, key and value, and value recurses back into them. write recurses
 * over a value into a cStringBuilder.
 */
#include "online/json.h"
#include "online/cStringBuilder.h"
#include <QRegularExpression>

namespace kw::online {

// ---- Decimal ------------------------------------------------------------------------------------

namespace {
constexpr int kMaxDigits = 29;   // the range of a 96-bit integer
constexpr int kMaxScale = 28;

QString stripLeadingZeros(const QString& s)
{
    int i = 0;
    // At least one character is kept, so "000" becomes "0" and "007" becomes "7".
    while (i + 1 < s.size() && s[i] == u'0')
        ++i;
    return s.mid(i);
}
} // namespace

bool JsonDecimal::parse(const QString& run, JsonDecimal* out)
{
    static const QRegularExpression re(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?(?:[eE]([+-]?\\d+))?$"));
    const QRegularExpressionMatch m = re.match(run);
    if (!m.hasMatch())
        return false;
    QString intPart = m.captured(2), frac = m.captured(3);
    if (intPart.isEmpty() && frac.isEmpty())
        return false;
    bool ok = true;
    const qint64 exp = m.captured(4).isEmpty() ? 0 : m.captured(4).toLongLong(&ok);
    // The exponent limit bounds the zero padding below, which never adds more than 1000 zeros.
    if (!ok || exp > 1000 || exp < -1000)
        return false;
    QString digits = intPart + frac;
    // Example: "1.5e2" gives digits "15" and scale 1 - 2 = -1, so one zero is added, giving "150"
    // with scale 0.
    qint64 scale = frac.size() - exp;
    if (scale < 0) {
        digits += QString(int(-scale), u'0');
        scale = 0;
    }
    digits = stripLeadingZeros(digits.isEmpty() ? QStringLiteral("0") : digits);
    // More decimals than the type holds are cut off; more integer digits overflow.
    while (scale > kMaxScale || (digits.size() > kMaxDigits && scale > 0)) {
        // Dropping the last digit truncates rather than rounds, so 30 decimal places keep 28. Once
        // scale reaches 0 no digit may go, and too many whole digits fail at the check below.
        digits.chop(1);
        --scale;
        if (digits.isEmpty())
            digits = QStringLiteral("0");
    }
    if (digits.size() > kMaxDigits)
        return false;
    // A minus sign is kept only for a non-zero value, so "-0.0" reads as plain zero.
    out->negative = m.captured(1) == QLatin1String("-") && digits.contains(QRegularExpression(QStringLiteral("[1-9]")));
    out->digits = digits;
    out->scale = int(scale);
    return true;
}

QString JsonDecimal::toString() const
{
    QString d = digits;
    if (scale > 0) {
        // Example: digits "5" with scale 3 are padded to "0005", giving "0.005".
        if (d.size() <= scale)
            d = QString(scale - d.size() + 1, u'0') + d;
        d.insert(d.size() - scale, u'.');
    }
    return negative ? QStringLiteral("-") + d : d;
}

bool JsonDecimal::operator==(const JsonDecimal& o) const
{
    const auto norm = [](const JsonDecimal& v) {
        QString d = v.digits;
        int s = v.scale;
        // Trailing decimal zeros are dropped, and zero loses its sign and scale, so 1.50 equals
        // 1.5 and -0 equals 0.
        while (s > 0 && d.endsWith(u'0')) {
            d.chop(1);
            --s;
        }
        d = stripLeadingZeros(d.isEmpty() ? QStringLiteral("0") : d);
        const bool zero = d == QLatin1String("0");
        return std::make_tuple(zero ? false : v.negative, d, zero ? 0 : s);
    };
    return norm(*this) == norm(o);
}

// ---- Values -------------------------------------------------------------------------------------

JsonValue JsonValue::null()
{
    JsonValue v;
    v.m_type = Null;
    return v;
}
JsonValue JsonValue::boolean(bool b)
{
    JsonValue v;
    v.m_type = Bool;
    v.m_bool = b;
    return v;
}
JsonValue JsonValue::number(const JsonDecimal& d)
{
    JsonValue v;
    v.m_type = Number;
    v.m_number = d;
    return v;
}
JsonValue JsonValue::number(const QString& decimalText)
{
    JsonDecimal d;
    // The result is not checked; when parsing fails, d keeps its default zero, because parse
    // writes out only on success.
    JsonDecimal::parse(decimalText, &d);
    return number(d);
}
JsonValue JsonValue::text(const QString& s)
{
    JsonValue v;
    v.m_type = Text;
    v.m_text = s;
    return v;
}
JsonValue JsonValue::dictionary()
{
    JsonValue v;
    v.m_type = Dictionary;
    return v;
}
JsonValue JsonValue::collection()
{
    JsonValue v;
    v.m_type = Collection;
    return v;
}

QString JsonValue::toText() const
{
    switch (m_type) {
    case Text: return m_text;
    case Number: return m_number.toString();
    case Bool: return m_bool ? QStringLiteral("true") : QStringLiteral("false");
    default: return QString();
    }
}

bool JsonValue::contains(const QString& key) const
{
    for (const Member& m : m_members)
        if (m.first == key)
            return true;
    return false;
}

const JsonValue& JsonValue::operator[](const QString& key) const
{
    // A static empty value lets a missing key return a reference that stays valid.
    static const JsonValue empty;
    for (const Member& m : m_members)
        if (m.first == key)
            return m.second;
    return empty;
}

bool JsonValue::add(const QString& key, const JsonValue& value)
{
    if (contains(key))
        return false;
    m_members.append({key, value});
    return true;
}

const JsonValue& JsonValue::item(int oneBased) const
{
    static const JsonValue empty;
    return oneBased >= 1 && oneBased <= m_items.size() ? m_items[oneBased - 1] : empty;
}

bool JsonValue::operator==(const JsonValue& o) const
{
    if (m_type != o.m_type)
        return false;
    switch (m_type) {
    case Empty:
    case Null: return true;
    case Bool: return m_bool == o.m_bool;
    case Number: return m_number == o.m_number;
    case Text: return m_text == o.m_text;
    // Members compare in order, so dictionaries with the same members added in another order are
    // unequal.
    case Dictionary: return m_members == o.m_members;
    case Collection: return m_items == o.m_items;
    }
    return false;
}

// ---- Reader -------------------------------------------------------------------------------------

namespace {

// Containers nested deeper than this end their parent, so no text can exhaust the stack.
constexpr int kMaxDepth = 256;

// Holds the text by reference, together with one read position shared by every method; the text
// must outlive the Reader.
class Reader {
public:
    explicit Reader(const QString& text) : s(text), n(int(text.size())) {}

    JsonValue document()
    {
        skip();
        if (pos < n && s[pos] == u'{')
            return object(0);
        if (pos < n && s[pos] == u'[')
            return array(0);
        // Any top level other than an object or array gives the empty value.
        return JsonValue();
    }

private:
    // Blank matter: blanks, tabs, line breaks, parentheses and comments.
    void skip()
    {
        bool pending = false, inBlock = false, inComment = false;
        for (; pos < n; ++pos) {
            const QChar c = s[pos];
            if (c == u'\r' || c == u'\n') {
                if (!inBlock)
                    pending = inComment = false;
            } else if (c == u'\t' || c == u' ' || c == u'(' || c == u')') {
            } else if (c == u'/') {
                if (!inBlock) {
                    if (pending) {
                        pending = false;
                        inComment = true;
                    } else {
                        pending = true;
                        inComment = false;
                    }
                } else if (pending) {
                    pending = inBlock = inComment = false;
                }
            } else if (c == u'*') {
                if (pending) {
                    pending = false;
                    inComment = inBlock = true;
                } else {
                    pending = true;
                }
            } else if (!inComment) {
                // Any other character outside a comment ends the blank matter, leaving pos on that
                // character.
                return;
            }
        }
    }

    // A value; false when it could not be read (the enclosing container ends).
    bool value(int depth, JsonValue* out)
    {
        skip();
        if (pos >= n) {
            *out = JsonValue();   // a run that reaches the end: the empty value
            return true;
        }
        const QChar c = s[pos];
        if (c == u'{' || c == u'[') {
            // At the depth limit the container is not read; false ends its parent, which keeps
            // what it has read.
            if (depth >= kMaxDepth)
                return false;
            *out = c == u'{' ? object(depth + 1) : array(depth + 1);
            return true;
        }
        if (c == u'"' || c == u'\'') {
            *out = JsonValue::text(text(c));
            return true;
        }
        // A word starting with t or f that is neither true nor false gives false and consumes
        // nothing; in an array the no-progress check then ends the array.
        if (c == u't' || c == u'f') {
            if (s.mid(pos, 4) == QLatin1String("true")) {
                pos += 4;
                *out = JsonValue::boolean(true);
            } else if (s.mid(pos, 5) == QLatin1String("false")) {
                pos += 5;
                *out = JsonValue::boolean(false);
            } else {
                *out = JsonValue::boolean(false);
            }
            return true;
        }
        if (c == u'n') {
            if (s.mid(pos, 4) == QLatin1String("null")) {
                pos += 4;
                *out = JsonValue::null();
            } else {
                *out = JsonValue();
            }
            return true;
        }
        static const QString numberChars = QStringLiteral("+-0123456789.eE");
        const int start = pos;
        while (pos < n && numberChars.contains(s[pos]))
            ++pos;
        // A number run that reaches the end of the text, with no closing bracket after it, gives
        // the empty value.
        if (pos >= n) {
            *out = JsonValue();
            return true;
        }
        JsonDecimal d;
        // A character outside the number set gives an empty run, which parse refuses, so the
        // container ends there.
        if (!JsonDecimal::parse(s.mid(start, pos - start), &d))
            return false;
        *out = JsonValue::number(d);
        return true;
    }

    QString text(QChar quote)
    {
        ++pos;
        cStringBuilder b;
        while (pos < n) {
            const QChar c = s[pos++];
            if (c == quote)
                return b.toString();
            if (c != u'\\') {
                b.Append(QString(c));
                continue;
            }
            if (pos >= n)
                break;
            const QChar e = s[pos++];
            switch (e.unicode()) {
            case '"': case '\\': case '/': case '\'': b.Append(QString(e)); break;
            case 'b': b.Append(QStringLiteral("\b")); break;
            case 'f': b.Append(QStringLiteral("\f")); break;
            case 'n': b.Append(QStringLiteral("\n")); break;
            case 'r': b.Append(QStringLiteral("\r")); break;
            case 't': b.Append(QStringLiteral("\t")); break;
            case 'u': {
                const QString hex = s.mid(pos, 4);
                // Four characters are consumed even when a non-hex one stops the value early; for
                // example, "0041" gives v = 65.
                pos = std::min(n, pos + 4);
                uint v = 0;
                for (QChar h : hex) {
                    const int d = QStringLiteral("0123456789abcdef").indexOf(h.toLower());
                    if (d < 0)
                        break;
                    v = v * 16 + uint(d);
                }
                b.Append(QString(QChar(char16_t(v))));
                break;
            }
            default: --pos; break;   // the backslash is dropped, the character read again
            }
        }
        return b.toString();
    }

    QString key()
    {
        skip();
        QString k;
        bool dq = false, sq = false;
        while (pos < n) {
            const QChar c = s[pos];
            // Each kind of quote toggles its own flag, so a key may be quoted with either kind;
            // after the closing quote an optional ':' is taken.
            if (c == u'"' || c == u'\'') {
                bool& flag = c == u'"' ? dq : sq;
                flag = !flag;
                ++pos;
                if (!flag) {
                    skip();
                    if (pos < n && s[pos] == u':')
                        ++pos;
                    return k;
                }
                continue;
            }
            if (c == u':' && !dq && !sq) {
                ++pos;
                return k;
            }
            ++pos;
            // Blanks, tabs and line breaks are dropped wherever they occur, also between quotes.
            if (c == u'\r' || c == u'\n' || c == u'\t' || c == u' ')
                continue;
            k += c;
        }
        return k;
    }

    JsonValue object(int depth)
    {
        JsonValue obj = JsonValue::dictionary();
        ++pos;   // "{"
        while (true) {
            skip();
            if (pos >= n)
                return obj;
            if (s[pos] == u'}') {
                ++pos;
                return obj;
            }
            if (s[pos] == u',') {
                ++pos;
                skip();
            }
            const QString k = key();
            JsonValue v;
            // A failed value or a key already present ends the object with the members read so
            // far. A missing comma is accepted because the comma check above is optional.
            if (!value(depth, &v) || !obj.add(k, v))
                return obj;
        }
    }

    JsonValue array(int depth)
    {
        JsonValue arr = JsonValue::collection();
        ++pos;   // "["
        while (true) {
            skip();
            if (pos >= n)
                return arr;
            if (s[pos] == u']') {
                ++pos;
                return arr;
            }
            if (s[pos] == u',') {
                ++pos;
                skip();
            }
            const int before = pos;
            JsonValue v;
            if (!value(depth, &v))
                return arr;
            arr.append(v);
            // A value that consumed nothing ("tx", "nope") would be read again for ever: the array ends.
            if (pos == before)
                return arr;
        }
    }

    const QString& s;
    const int n;
    int pos = 0;
};

void write(const JsonValue& v, cStringBuilder& b)
{
    switch (v.type()) {
    case JsonValue::Dictionary: {
        b.Append(QStringLiteral("{"));
        bool first = true;
        for (const JsonValue::Member& m : v.members()) {
            if (!first)
                b.Append(QStringLiteral(","));
            first = false;
            b.Append(QStringLiteral("\"") + m.first + QStringLiteral("\": "));
            write(m.second, b);
        }
        b.Append(QStringLiteral("}"));
        break;
    }
    case JsonValue::Collection: {
        b.Append(QStringLiteral("["));
        for (int i = 0; i < v.items().size(); ++i) {
            if (i)
                b.Append(QStringLiteral(","));
            write(v.items()[i], b);
        }
        b.Append(QStringLiteral("]"));
        break;
    }
    case JsonValue::Text: {
        QString t = v.toText();
        // Backslashes are escaped before quotes, so the backslashes added for quotes are not
        // doubled.
        t.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
        t.replace(QStringLiteral("\""), QStringLiteral("\\\""));
        b.Append(QStringLiteral("\"") + t + QStringLiteral("\""));
        break;
    }
    case JsonValue::Bool:
    // Numbers are written from their digit string without an exponent, so they read back as equal
    // values.
    case JsonValue::Number: b.Append(v.toText()); break;
    case JsonValue::Null:
    // Null and empty are both written as null, so an empty value reads back as null.
    case JsonValue::Empty: b.Append(QStringLiteral("null")); break;
    }
}

} // namespace

JsonValue JSONParse(const QString& text)
{
    // Never throws: malformed text yields what could be read, or the empty value.
    Reader r(text);
    return r.document();
}

QString JSONToString(const JsonValue& value)
{
    cStringBuilder b;
    write(value, b);
    return b.toString();
}

} // namespace kw::online

#include "platform/db/AccessSql.h"
#include "platform/os/Clock.h"
#include "platform/os/NumberDigits.h"
#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QVarLengthArray>
#include <algorithm>
#include <vector>
#include <QVector>
#include <sqlite3.h>
#include <cmath>

namespace kw::db {

// ---------------------------------------------------------------------------------------------
// Tokenizer
// ---------------------------------------------------------------------------------------------
namespace {

// Space and Comment tokens are the ones nextNonSpace and prevSig step over; every other kind
// counts as significant.
enum class Tok { Space, Word, Number, String, QuotedIdent, DateLit, Punct, Comment };

struct Token {
    Tok type;
    // A view into the string given to tokenize, so that string must outlive the tokens.
    QStringView text;   // the source text; for DateLit the inside of #...#
    QString value;      // for String: the unquoted value
};

// Words may start with @, so @@IDENTITY is one token, and any non-ASCII character counts as a
// letter; isWordChar also allows $, so MID$ is a single word.
bool isWordStart(QChar c) { return c.isLetter() || c == u'_' || c == u'@' || c.unicode() > 127; }
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'$' || c.unicode() > 127; }

// Each branch consumes the longest run its kind allows, so every source character falls in exactly
// one token. Joining the token texts gives the source back, except for date literals, whose text
// leaves out the # marks.
QVector<Token> tokenize(const QString& src)
{
    QVector<Token> out;
    // Capacity only, a guess of about one token per three characters; the vector grows as needed.
    out.reserve(src.size() / 3 + 4);
    const QStringView s(src);
    const int n = int(s.size());
    int i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            int j = i;
            while (j < n && s[j].isSpace()) ++j;
            out.append({Tok::Space, s.mid(i, j - i)});
            i = j;
        } else if (c == u'\'' || c == u'"') {
            // Access takes both apostrophes and double quotes as text delimiters; a doubled
            // delimiter inside stands for one.
            QString v;
            // v collects the unquoted value while j scans; the token text keeps the quotes as
            // written. For example, 'it''s' gives the value it's.
            int j = i + 1;
            while (j < n) {
                if (s[j] == c) {
                    // A delimiter followed by the same delimiter is one literal character, and
                    // scanning goes on past both.
                    if (j + 1 < n && s[j + 1] == c) { v += c; j += 2; continue; }
                    break;
                }
                v += s[j];
                ++j;
            }
            if (j >= n) {
                // An unterminated text stays as written, so the engine reports the syntax error.
                out.append({Tok::Punct, s.mid(i)});
                i = n;
                continue;
            }
            // The token text spans both delimiters, so joining raw texts reproduces the source;
            // joinTokens re-quotes from value instead.
            out.append({Tok::String, s.mid(i, j - i + 1), v});
            i = j + 1;
        } else if (c == u'[' || c == u'`') {
            const QChar close = c == u'[' ? QChar(u']') : QChar(u'`');
            int j = s.indexOf(close, i + 1);
            // With no closing bracket or backtick, the quoted name runs to the end of the text.
            if (j < 0) j = n - 1;
            out.append({Tok::QuotedIdent, s.mid(i, j - i + 1)});
            i = j + 1;
        } else if (c == u'#') {
            // #date# literal, only when a closing # follows on a date-like text.
            const int j = s.indexOf(u'#', i + 1);
            // Since indexOf starts at i + 1, j is either -1 or greater than i; only a found
            // closing # gives a non-empty inside.
            const QStringView inside = j > 0 ? s.mid(i + 1, j - i - 1) : QStringView();
            static const QRegularExpression dateLike(QStringLiteral("^[0-9 /:.\\-APMapm]+$"));
            // dateLike admits only digits, blanks, / : . - and the letters of AM/PM. Anything
            // else, such as a # used as an operator, becomes a one-character Punct token and
            // scanning resumes right after it.
            if (j > 0 && dateLike.match(inside).hasMatch()) {
                out.append({Tok::DateLit, inside});
                i = j + 1;
            } else {
                out.append({Tok::Punct, s.mid(i, 1)});
                ++i;
            }
        } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            // The comment stops before the newline, so the newline starts the following Space
            // token.
            int j = s.indexOf(u'\n', i);
            if (j < 0) j = n;
            out.append({Tok::Comment, s.mid(i, j - i)});
            i = j;
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
            // Dots are taken anywhere in the run, so 1.2.3 is one Number token; a number starting
            // with a dot is only reached when a digit follows it.
            int j = i;
            while (j < n && (s[j].isDigit() || s[j] == u'.')) ++j;
            // The exponent is consumed only when a digit follows the e, optionally after a sign.
            // In "3else" the number is just 3 and else becomes a Word.
            if (j < n && (s[j] == u'e' || s[j] == u'E') && j + 1 < n &&
                (s[j + 1].isDigit() || ((s[j + 1] == u'+' || s[j + 1] == u'-') && j + 2 < n && s[j + 2].isDigit()))) {
                j += 2;
                while (j < n && s[j].isDigit()) ++j;
            }
            out.append({Tok::Number, s.mid(i, j - i)});
            i = j;
        } else if (isWordStart(c)) {
            int j = i;
            while (j < n && isWordChar(s[j])) ++j;
            out.append({Tok::Word, s.mid(i, j - i)});
            i = j;
        } else {
            // two-character operators
            if (i + 1 < n) {
                const QStringView two = s.mid(i, 2);
                // These five pairs are the only two-character tokens; every other punctuation
                // character stands alone, so "=<" yields two tokens.
                if (two == u"<>" || two == u"<=" || two == u">=" || two == u"!=" || two == u"||") {
                    out.append({Tok::Punct, two});
                    i += 2;
                    continue;
                }
            }
            out.append({Tok::Punct, s.mid(i, 1)});
            ++i;
        }
    }
    return out;
}

// Always emits apostrophe quoting with inner apostrophes doubled, so a double-quoted Access text
// comes out as an SQLite string literal rather than an identifier.
QString quoteString(const QString& v)
{
    QString r = v;
    r.replace(u'\'', QStringLiteral("''"));
    return u'\'' + r + u'\'';
}

// Accepts year-first dates separated by -, / or ., and month/day/year dates, each with an optional
// h:mm[:ss] time. Output is quoted 'yyyy-MM-dd' text, with ' HH:mm:ss' appended when a time is
// present and seconds set to 00 when missing.
QString dateLiteral(QStringView inside)
{
    const QString t = inside.trimmed().toString();
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})[-/.](\\d{1,2})[-/.](\\d{1,2})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    static const QRegularExpression us(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    int y = 0, m = 0, d = 0;
    QString hh, mi, ss;
    auto mIso = iso.match(t);
    auto mUs = us.match(t);
    if (mIso.hasMatch()) {
        y = mIso.captured(1).toInt(); m = mIso.captured(2).toInt(); d = mIso.captured(3).toInt();
        hh = mIso.captured(4); mi = mIso.captured(5); ss = mIso.captured(6);
    } else if (mUs.hasMatch()) {
        // Access date literals are month/day/year.
        m = mUs.captured(1).toInt(); d = mUs.captured(2).toInt(); y = mUs.captured(3).toInt();
        hh = mUs.captured(4); mi = mUs.captured(5); ss = mUs.captured(6);
    } else {
        // A date-like text neither pattern matches, for example one with AM/PM, is passed on as
        // its trimmed text in quotes.
        return quoteString(t);
    }
    // Year padded to four digits, month and day to two, so single-digit parts sort correctly as
    // text.
    QString r =
        QStringLiteral("%1-%2-%3").arg(y, 4, 10, QChar(u'0')).arg(m, 2, 10, QChar(u'0')).arg(d, 2, 10, QChar(u'0'));
    // The hour is padded to two digits; minutes always exist when an hour does, because the
    // patterns capture them together.
    if (!hh.isEmpty())
        r += QStringLiteral(" %1:%2:%3").arg(hh.toInt(), 2, 10, QChar(u'0')).arg(mi.toInt(), 2, 10, QChar(u'0'))
                 .arg(ss.isEmpty() ? 0 : ss.toInt(), 2, 10, QChar(u'0'));
    return quoteString(r);
}

// Upper-cased Access function names mapped to the registered acc_* names. Several names share one
// implementation: CINT goes to acc_clng, CCUR and CSNG to acc_cdbl, and the $ forms to their plain
// counterparts. translateAccessSql looks a word up only when a call parenthesis follows and no dot
// precedes it.
const QHash<QString, QString>& functionMap()
{
    static const QHash<QString, QString> m = {
        {QStringLiteral("LEN"), QStringLiteral("acc_len")},
        {QStringLiteral("LEFT"), QStringLiteral("acc_left")},
        {QStringLiteral("RIGHT"), QStringLiteral("acc_right")},
        {QStringLiteral("MID"), QStringLiteral("acc_mid")},
        {QStringLiteral("INSTR"), QStringLiteral("acc_instr")},
        {QStringLiteral("UCASE"), QStringLiteral("acc_ucase")},
        {QStringLiteral("LCASE"), QStringLiteral("acc_lcase")},
        {QStringLiteral("ISNUMERIC"), QStringLiteral("acc_isnumeric")},
        {QStringLiteral("VAL"), QStringLiteral("acc_val")},
        {QStringLiteral("NZ"), QStringLiteral("acc_nz")},
        {QStringLiteral("IIF"), QStringLiteral("acc_iif")},
        {QStringLiteral("CSTR"), QStringLiteral("acc_cstr")},
        {QStringLiteral("CLNG"), QStringLiteral("acc_clng")},
        {QStringLiteral("CINT"), QStringLiteral("acc_clng")},
        {QStringLiteral("CDBL"), QStringLiteral("acc_cdbl")},
        {QStringLiteral("CCUR"), QStringLiteral("acc_cdbl")},
        {QStringLiteral("CSNG"), QStringLiteral("acc_cdbl")},
        {QStringLiteral("INT"), QStringLiteral("acc_int")},
        {QStringLiteral("FIX"), QStringLiteral("acc_fix")},
        {QStringLiteral("FORMAT"), QStringLiteral("acc_format")},
        {QStringLiteral("ISNULL"), QStringLiteral("acc_isnull")},
        {QStringLiteral("NOW"), QStringLiteral("acc_now")},
        {QStringLiteral("DATE"), QStringLiteral("acc_date")},
        {QStringLiteral("SPACE"), QStringLiteral("acc_space")},
        {QStringLiteral("TRIM"), QStringLiteral("acc_trim")},
        {QStringLiteral("LTRIM"), QStringLiteral("acc_ltrim")},
        {QStringLiteral("RTRIM"), QStringLiteral("acc_rtrim")},
        {QStringLiteral("MID$"), QStringLiteral("acc_mid")},
        {QStringLiteral("LEFT$"), QStringLiteral("acc_left")},
        {QStringLiteral("RIGHT$"), QStringLiteral("acc_right")},
        {QStringLiteral("TRIM$"), QStringLiteral("acc_trim")},
        {QStringLiteral("FORMAT$"), QStringLiteral("acc_format")},
    };
    return m;
}

// Access type names -> SQLite column types. Text types compare without case.
QString mapType(const QString& typeWord, const QString& size, bool* isText)
{
    // Text types with a size become VARCHAR(size); unsized TEXT stays TEXT and other unsized text
    // types become VARCHAR(255). Integer-like, yes/no and counter types become INTEGER, floating
    // and currency types become DOUBLE, and date/time types become DATETIME.
    const QString t = typeWord.toUpper();
    *isText = false;
    if (t == QStringLiteral("TEXT") || t == QStringLiteral("VARCHAR") || t == QStringLiteral("CHAR") ||
        t == QStringLiteral("NVARCHAR") || t == QStringLiteral("NCHAR") || t == QStringLiteral("STRING")) {
        *isText = true;
        if (size.isEmpty())
            return t == QStringLiteral("TEXT") ? QStringLiteral("TEXT") : QStringLiteral("VARCHAR(255)");
        return QStringLiteral("VARCHAR(%1)").arg(size);
    }
    if (t == QStringLiteral("MEMO") || t == QStringLiteral("LONGTEXT") || t == QStringLiteral("LONGCHAR") ||
        t == QStringLiteral("NOTE") || t == QStringLiteral("NTEXT")) {
        *isText = true;
        return QStringLiteral("TEXT");
    }
    if (t == QStringLiteral("LONG") || t == QStringLiteral("INT") || t == QStringLiteral("INTEGER") ||
        t == QStringLiteral("SHORT") || t == QStringLiteral("SMALLINT") || t == QStringLiteral("TINYINT") ||
        t == QStringLiteral("BYTE") || t == QStringLiteral("INTEGER1") || t == QStringLiteral("INTEGER2") ||
        t == QStringLiteral("INTEGER4") || t == QStringLiteral("YESNO") || t == QStringLiteral("BIT") ||
        t == QStringLiteral("LOGICAL") || t == QStringLiteral("BOOLEAN") || t == QStringLiteral("COUNTER") ||
        t == QStringLiteral("AUTOINCREMENT"))
        return QStringLiteral("INTEGER");
    if (t == QStringLiteral("DOUBLE") || t == QStringLiteral("FLOAT") || t == QStringLiteral("SINGLE") ||
        t == QStringLiteral("REAL") || t == QStringLiteral("NUMERIC") || t == QStringLiteral("DECIMAL") ||
        t == QStringLiteral("CURRENCY") || t == QStringLiteral("MONEY") || t == QStringLiteral("FLOAT4") ||
        t == QStringLiteral("FLOAT8") || t == QStringLiteral("NUMBER"))
        return QStringLiteral("DOUBLE");
    if (t == QStringLiteral("DATETIME") || t == QStringLiteral("DATE") || t == QStringLiteral("TIME") ||
        t == QStringLiteral("TIMESTAMP"))
        return QStringLiteral("DATETIME");
    // An unknown type word is passed through exactly as written, and isText stays false.
    return typeWord;
}

// Rebuilds the source of tokens [from, to). String tokens are re-quoted with apostrophes and date
// literals are converted; every other token is copied verbatim.
QString joinTokens(const QVector<Token>& toks, int from, int to)
{
    QString r;
    for (int i = from; i < to; ++i) {
        const Token& t = toks[i];
        switch (t.type) {
        case Tok::String: r += quoteString(t.value); break;
        case Tok::DateLit: r += dateLiteral(t.text); break;
        default: r += t.text; break;
        }
    }
    return r;
}

// Starts after i, so passing -1 finds the first significant token. Returns toks.size() when none
// is left, which callers treat as out of range.
int nextNonSpace(const QVector<Token>& toks, int i)
{
    ++i;
    while (i < toks.size() && (toks[i].type == Tok::Space || toks[i].type == Tok::Comment)) ++i;
    return i;
}

// Whole-word, case-insensitive comparison; an index outside the vector or a non-Word token simply
// gives false.
bool wordIs(const QVector<Token>& toks, int i, const char* w)
{
    if (i < 0 || i >= toks.size() || toks[i].type != Tok::Word) return false;
    const QLatin1String k(w);
    return toks[i].text.size() == k.size() && toks[i].text.compare(k, Qt::CaseInsensitive) == 0;
}

// One column definition "name type[(n[,m])] rest..." of Access DDL in SQLite form.
QString translateColumnDef(const QVector<Token>& toks, int from, int to, bool inCreate)
{
    // Leading blanks of the part are skipped; a part with only blanks yields empty text, and the
    // callers drop empty results.
    int i = from;
    while (i < to && toks[i].type == Tok::Space) ++i;
    if (i >= to) return QString();
    // Table constraints stay as they are.
    if (wordIs(toks, i, "CONSTRAINT") || wordIs(toks, i, "PRIMARY") || wordIs(toks, i, "UNIQUE") ||
        wordIs(toks, i, "FOREIGN") || wordIs(toks, i, "CHECK"))
        return joinTokens(toks, from, to).trimmed();
    // A column name written as a string literal keeps the string form, re-quoted with apostrophes.
    const QString name = toks[i].type == Tok::String ? quoteString(toks[i].value) : toks[i].text.toString();
    int j = nextNonSpace(toks, i);
    // Without a type word after the name the part is passed through as written, apart from
    // re-quoting strings and dates.
    if (j >= to || toks[j].type != Tok::Word) return joinTokens(toks, from, to).trimmed();
    const QString typeWord = toks[j].text.toString();
    QString size;
    int k = nextNonSpace(toks, j);
    // The size is the text up to the first ')'; after it, k points just past that parenthesis, at
    // the rest of the definition.
    if (k < to && toks[k].text == u"(") {
        int close = k;
        while (close < to && toks[close].text != u")") ++close;
        size = joinTokens(toks, k + 1, close).trimmed();
        // Only the precision is kept: DECIMAL(10,2) yields size 10. mapType ignores the size for
        // non-text types anyway.
        const int comma = size.indexOf(u',');
        if (comma >= 0) size = size.left(comma).trimmed();
        k = close + 1;
    } else {
        k = j + 1;
    }
    bool isText = false;
    QString type = mapType(typeWord, size, &isText);
    const QString upperType = typeWord.toUpper();
    // A text size of 0, or one that is not a number, falls back to VARCHAR(255).
    if (isText && !size.isEmpty() && size.toInt() == 0) type = QStringLiteral("VARCHAR(255)");
    QString rest = joinTokens(toks, k, to).trimmed();
    // Translate True/False defaults and Access literals inside the rest.
    rest.replace(QRegularExpression(QStringLiteral("\\bTRUE\\b"), QRegularExpression::CaseInsensitiveOption), QStringLiteral("1"));
    rest.replace(QRegularExpression(QStringLiteral("\\bFALSE\\b"), QRegularExpression::CaseInsensitiveOption), QStringLiteral("0"));
    // Only inside CREATE TABLE does a counter become the rowid primary key. In ALTER TABLE ... ADD
    // it stays plain INTEGER, as mapType returned.
    if ((upperType == QStringLiteral("COUNTER") || upperType == QStringLiteral("AUTOINCREMENT")) && inCreate)
        type = QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    QString r = name + u' ' + type;
    // Example: "Name TEXT(20) NOT NULL" becomes "Name VARCHAR(20) COLLATE NOCASE NOT NULL"; a rest
    // that already names a COLLATE keeps its own.
    if (isText && !rest.contains(QLatin1String("COLLATE"), Qt::CaseInsensitive)) r += QStringLiteral(" COLLATE NOCASE");
    if (!rest.isEmpty()) r += u' ' + rest;
    return r;
}

// Splits tokens [from, to) at top-level commas.
QVector<QPair<int, int>> splitTopLevel(const QVector<Token>& toks, int from, int to)
{
    // Depth counts parentheses, so the comma in DECIMAL(10,2) does not split. The result always
    // has at least one part, and its last part ends at to.
    QVector<QPair<int, int>> parts;
    int depth = 0, start = from;
    for (int i = from; i < to; ++i) {
        if (toks[i].type != Tok::Punct) continue;
        if (toks[i].text == u"(") ++depth;
        else if (toks[i].text == u")") --depth;
        else if (toks[i].text == u"," && depth == 0) { parts.append({start, i}); start = i + 1; }
    }
    parts.append({start, to});
    return parts;
}

// CREATE TABLE / ALTER TABLE ... ADD; returns empty when the statement is something else.
QString translateDdl(const QVector<Token>& toks)
{
    // Finds the first significant token; any statement other than CREATE TABLE or ALTER TABLE ...
    // ADD returns empty, and the caller then runs the general translation.
    int i = nextNonSpace(toks, -1);
    if (wordIs(toks, i, "CREATE")) {
        int j = nextNonSpace(toks, i);
        if (!wordIs(toks, j, "TABLE")) return QString();
        int nameIdx = nextNonSpace(toks, j);
        // The first '(' after the table name opens the column list; without one the statement is
        // not treated as DDL.
        int open = nameIdx + 1;
        while (open < toks.size() && toks[open].text != u"(") ++open;
        if (open >= toks.size()) return QString();
        int depth = 0, close = open;
        // Scans to the parenthesis matching open. If none matches, close ends at toks.size() and
        // the list runs to the end.
        for (; close < toks.size(); ++close) {
            if (toks[close].text == u"(") ++depth;
            else if (toks[close].text == u")" && --depth == 0) break;
        }
        QStringList defs;
        for (const auto& p : splitTopLevel(toks, open + 1, close)) {
            const QString d = translateColumnDef(toks, p.first, p.second, true);
            if (!d.isEmpty()) defs << d;
        }
        // Text before the list and after its closing parenthesis (such as a trailing ';') is kept;
        // qMin keeps the tail start in range when no close was found.
        return joinTokens(toks, 0, open) + u'(' + defs.join(QStringLiteral(", ")) + u')' +
               joinTokens(toks, qMin(close + 1, int(toks.size())), int(toks.size()));
    }
    if (wordIs(toks, i, "ALTER")) {
        int j = nextNonSpace(toks, i);
        if (!wordIs(toks, j, "TABLE")) return QString();
        int nameIdx = nextNonSpace(toks, j);
        int k = nextNonSpace(toks, nameIdx);
        if (!wordIs(toks, k, "ADD")) return QString();
        int col = nextNonSpace(toks, k);
        if (wordIs(toks, col, "COLUMN")) col = nextNonSpace(toks, col);
        // ADD CONSTRAINT and ADD PRIMARY are left to the general translation by returning empty.
        if (wordIs(toks, col, "CONSTRAINT") || wordIs(toks, col, "PRIMARY")) return QString();
        // The table name is taken from its single token as written, so a bracketed name keeps its
        // brackets.
        const QString head = QStringLiteral("ALTER TABLE ") + toks[nameIdx].text.toString() + QStringLiteral(" ADD COLUMN ");
        // Access adds several columns in one statement; SQLite takes one per statement.
        QStringList stmts;
        int end = int(toks.size());
        while (end > col && (toks[end - 1].type == Tok::Space || toks[end - 1].text == u";")) --end;
        for (const auto& p : splitTopLevel(toks, col, end)) {
            const QString d = translateColumnDef(toks, p.first, p.second, false);
            if (!d.isEmpty()) stmts << head + d;
        }
        // Example: "ALTER TABLE T ADD a LONG, b TEXT(5)" gives two statements, "ALTER TABLE T ADD
        // COLUMN a INTEGER" and "ALTER TABLE T ADD COLUMN b VARCHAR(5) COLLATE NOCASE", joined by
        // ";\n".
        return stmts.join(QStringLiteral(";\n"));
    }
    return QString();
}


// ---------------------------------------------------------------------------------------------
// Operators whose precedence or meaning differs between Access and SQLite
// ---------------------------------------------------------------------------------------------
// Access binds & looser than every arithmetic operator and joins Null as empty text; \ is the
// integer division. Both become function calls around their operands, found with Access's
// precedence: the operands of & are arithmetic expressions, those of \ are products.

bool isClauseWord(QStringView w)
{
    // Keywords that can neither end an operand nor serve as a name. endsOperand, isNameToken and
    // primaryStart use this list to tell a column from a clause word.
    static const QLatin1String words[] = {
        QLatin1String("SELECT"), QLatin1String("DISTINCT"), QLatin1String("DISTINCTROW"), QLatin1String("ALL"),
        QLatin1String("TOP"),    QLatin1String("FROM"),     QLatin1String("WHERE"),       QLatin1String("AND"),
        QLatin1String("OR"),     QLatin1String("NOT"),      QLatin1String("XOR"),         QLatin1String("EQV"),
        QLatin1String("IMP"),    QLatin1String("AS"),       QLatin1String("ON"),          QLatin1String("BY"),
        QLatin1String("HAVING"), QLatin1String("SET"),      QLatin1String("VALUES"),      QLatin1String("IN"),
        QLatin1String("IS"),     QLatin1String("LIKE"),     QLatin1String("BETWEEN"),     QLatin1String("MOD"),
        QLatin1String("UNION"),  QLatin1String("JOIN"),     QLatin1String("INNER"),       QLatin1String("OUTER"),
        QLatin1String("GROUP"),  QLatin1String("ORDER"),    QLatin1String("INTO"),        QLatin1String("UPDATE"),
        QLatin1String("DELETE"), QLatin1String("INSERT"),   QLatin1String("CASE"),        QLatin1String("WHEN"),
        QLatin1String("THEN"),   QLatin1String("ELSE"),     QLatin1String("ESCAPE"),      QLatin1String("EXISTS")};
    // No keyword in the list is longer than eleven characters (DISTINCTROW), so longer words are
    // rejected without comparing.
    if (w.size() > 11) return false;
    for (const QLatin1String& k : words)
        if (k.size() == w.size() && w.compare(k, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Mirror of nextNonSpace, walking backwards; returns -1 when nothing significant precedes i.
int prevSig(const QVector<Token>& toks, int i)
{
    --i;
    while (i >= 0 && (toks[i].type == Tok::Space || toks[i].type == Tok::Comment)) --i;
    return i;
}

// Matches one-character punctuation only, so tokens such as "<>" or an unterminated text never
// match.
bool isPunct(const QVector<Token>& toks, int i, char16_t c)
{
    return i >= 0 && i < toks.size() && toks[i].type == Tok::Punct && toks[i].text.size() == 1 && toks[i].text[0] == c;
}

// Could token i end an operand (so that a following + or - is binary)?
bool endsOperand(const QVector<Token>& toks, int i)
{
    // Decides whether a + or - that follows token i is binary (true) or a unary sign (false).
    if (i < 0) return false;
    switch (toks[i].type) {
    // The number after TOP is a row count, so in "SELECT TOP 5 -x" the minus is a sign.
    case Tok::Number: return !wordIs(toks, prevSig(toks, i), "TOP");
    case Tok::String:
    case Tok::DateLit:
    case Tok::QuotedIdent: return true;
    // Names, and function names, end operands; clause words such as AND or WHERE do not, so a sign
    // after them is unary.
    case Tok::Word: return !isClauseWord(toks[i].text);
    case Tok::Punct: return toks[i].text == u")";
    default: return false;
    }
}

enum class OpLevel { Product, Arithmetic };

bool isBinaryOp(const QVector<Token>& toks, int i, OpLevel level)
{
    if (i < 0 || i >= toks.size()) return false;
    const Token& t = toks[i];
    if (t.type == Tok::Word) return level == OpLevel::Arithmetic && t.text.compare(QLatin1String("MOD"), Qt::CaseInsensitive) == 0;
    if (t.type != Tok::Punct) return false;
    if (t.text == u"*" || t.text == u"/" || t.text == u"^") return true;
    return level == OpLevel::Arithmetic && (t.text == u"+" || t.text == u"-" || t.text == u"\\");
}

// Counts depth from the '(' at open itself and returns the index of its matching ')', or -1 when
// the text is unbalanced.
int matchForward(const QVector<Token>& toks, int open)
{
    int depth = 0;
    for (int k = open; k < toks.size(); ++k) {
        if (isPunct(toks, k, u'(')) ++depth;
        else if (isPunct(toks, k, u')') && --depth == 0) return k;
    }
    return -1;
}

int matchBackward(const QVector<Token>& toks, int close)
{
    int depth = 0;
    for (int k = close; k >= 0; --k) {
        if (isPunct(toks, k, u')')) ++depth;
        else if (isPunct(toks, k, u'(') && --depth == 0) return k;
    }
    return -1;
}

// A bracketed or backquoted name, or a word that is not a clause keyword.
bool isNameToken(const QVector<Token>& toks, int i)
{
    return i >= 0 && i < toks.size() && (toks[i].type == Tok::QuotedIdent || (toks[i].type == Tok::Word && !isClauseWord(toks[i].text)));
}

// Last token of the primary starting at i (a literal, a dotted name, a call, a parenthesis), -1 if none.
int primaryEnd(const QVector<Token>& toks, int i)
{
    // A parenthesis ends at its match, and a literal is a primary by itself. Names are handled
    // below.
    if (i < 0 || i >= toks.size()) return -1;
    if (isPunct(toks, i, u'(')) return matchForward(toks, i);
    if (toks[i].type == Tok::Number || toks[i].type == Tok::String || toks[i].type == Tok::DateLit) return i;
    if (!isNameToken(toks, i)) return -1;
    int j = i;
    int nx = nextNonSpace(toks, j);
    // A bare word followed by '(' is a call that ends at its closing parenthesis; a quoted
    // identifier is never taken as a call.
    if (toks[i].type == Tok::Word && isPunct(toks, nx, u'(')) return matchForward(toks, nx);
    // Follows dotted names such as T.Col to their last part.
    while (isPunct(toks, nx, u'.') && isNameToken(toks, nextNonSpace(toks, nx))) {
        j = nextNonSpace(toks, nx);
        nx = nextNonSpace(toks, j);
    }
    return j;
}

// First token of the primary ending at i, -1 if none.
int primaryStart(const QVector<Token>& toks, int i)
{
    // A ')' leads back to its '(' and, when a non-clause word precedes it, to the function name:
    // Nz(x) starts at Nz, but IN (1, 2) starts at the parenthesis.
    if (i < 0) return -1;
    if (isPunct(toks, i, u')')) {
        const int open = matchBackward(toks, i);
        if (open < 0) return -1;
        const int p = prevSig(toks, open);
        // A missing match gives -1 above, which makes operandStart report no operand.
        return (p >= 0 && toks[p].type == Tok::Word && !isClauseWord(toks[p].text)) ? p : open;
    }
    if (toks[i].type == Tok::Number || toks[i].type == Tok::String || toks[i].type == Tok::DateLit) return i;
    if (!isNameToken(toks, i)) return -1;
    int j = i;
    int p = prevSig(toks, j);
    while (isPunct(toks, p, u'.') && isNameToken(toks, prevSig(toks, p))) {
        j = prevSig(toks, p);
        p = prevSig(toks, j);
    }
    return j;
}

bool isSign(const QVector<Token>& toks, int i) { return isPunct(toks, i, u'-') || isPunct(toks, i, u'+'); }

// Operand of a binary operator ending at token i (the last token before the operator).
int operandStart(const QVector<Token>& toks, int i, OpLevel level)
{
    // Walks back from the primary over unary signs and over operators that bind at least as
    // tightly as level. Example: before the & in "a + b * c & d" at Arithmetic level, c leads
    // through * to b and through + to a, so the left operand is "a + b * c".
    int s = primaryStart(toks, i);
    while (s >= 0) {
        const int p = prevSig(toks, s);
        // A sign counts as unary only when nothing before it ends an operand, as in "x * -y".
        if (isSign(toks, p) && !endsOperand(toks, prevSig(toks, p))) { s = p; continue; }   // unary sign
        // A binary operator is crossed only when an operand really ends before it; otherwise the
        // walk stops at s.
        if (isBinaryOp(toks, p, level) && endsOperand(toks, prevSig(toks, p))) {
            s = primaryStart(toks, prevSig(toks, p));
            continue;
        }
        break;
    }
    return s;
}

// Operand of a binary operator starting at token i (the first token after the operator).
int operandEnd(const QVector<Token>& toks, int i, OpLevel level)
{
    while (true) {
        while (isSign(toks, i)) i = nextNonSpace(toks, i);
        const int e = primaryEnd(toks, i);
        if (e < 0) return -1;
        const int nx = nextNonSpace(toks, e);
        if (!isBinaryOp(toks, nx, level)) return e;
        i = nextNonSpace(toks, nx);
    }
}

// Where the operator rewrite puts its calls: "acc_concat(" and "acc_idiv(" before a token, the
// token itself replaced by a comma, ")" after it.
struct OperatorEdits {
    // Per-token counters indexed like toks. They are sized only when the text contains & or \;
    // translateAccessSql reads them only when any is true.
    std::vector<quint8> concatOpens, idivOpens, closes, toComma;
    bool any = false;
};

// Finds every chain "a & b & c" (to become acc_concat(a, b, c)) and "a \ b \ c" (to become
// acc_idiv(acc_idiv(a, b), c)).
void findOperatorChains(const QVector<Token>& toks, OperatorEdits& ed)
{
    // Both passes mark every operator they consume in toComma. A later operator of a chain is
    // therefore skipped, and each chain is rewritten once, from its first operator.
    const int n = int(toks.size());
    bool found = false;
    for (const Token& t : toks)
        if (t.type == Tok::Punct && t.text.size() == 1 && (t.text[0] == u'&' || t.text[0] == u'\\')) { found = true; break; }
    if (!found) return;
    ed.concatOpens.assign(size_t(n), 0);
    ed.idivOpens.assign(size_t(n), 0);
    ed.closes.assign(size_t(n), 0);
    ed.toComma.assign(size_t(n), 0);
    auto rewriteChains = [&](char16_t op, OpLevel level, bool nested) {
        for (int i = 0; i < n; ++i) {
            // Operators already consumed as part of a chain are skipped.
            if (!isPunct(toks, i, op) || ed.toComma[i]) continue;
            const int start = operandStart(toks, prevSig(toks, i), level);
            // With no operand before it, the operator is left as written; an & then becomes || in
            // translateAccessSql.
            if (start < 0) continue;
            QVarLengthArray<int, 8> ends;
            int at = i;
            while (isPunct(toks, at, op)) {
                const int e = operandEnd(toks, nextNonSpace(toks, at), level);
                // An operator with no operand after it ends the chain unmarked, and keeps its
                // plain translation.
                if (e < 0) break;
                ed.toComma[at] = 1;
                ends.append(e);
                at = nextNonSpace(toks, e);
            }
            if (ends.isEmpty()) continue;
            ed.any = true;
            if (nested) {
                ed.idivOpens[start] += quint8(ends.size());
                for (int e : ends) ed.closes[e] += 1;
            } else {
                ed.concatOpens[start] += 1;
                ed.closes[ends.back()] += 1;
            }
        }
    };
    rewriteChains(u'&', OpLevel::Arithmetic, false);
    rewriteChains(u'\\', OpLevel::Product, true);
}

// Results of these functions compare without case, as Access compares all text.
bool returnsText(const QString& fn)
{
    // After the closing parenthesis of a call to any of these, translateAccessSql writes COLLATE
    // NOCASE.
    static const QSet<QString> names = {
        QStringLiteral("acc_left"),   QStringLiteral("acc_right"), QStringLiteral("acc_mid"),
        QStringLiteral("acc_ucase"),  QStringLiteral("acc_lcase"), QStringLiteral("acc_cstr"),
        QStringLiteral("acc_format"), QStringLiteral("acc_trim"),  QStringLiteral("acc_ltrim"),
        QStringLiteral("acc_rtrim"),  QStringLiteral("acc_space"), QStringLiteral("acc_nz"),
        QStringLiteral("acc_iif"),    QStringLiteral("acc_concat")};
    return names.contains(fn);
}

// Only ASCII letters count, since SQLite's NOCASE folds only ASCII; a literal written only in
// Hangul gets no collation.
bool hasAsciiLetter(const QString& s)
{
    for (QChar c : s)
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) return true;
    return false;
}

} // namespace

// Returns true when any significant token follows a ';'. A ';' inside text, a comment or a quoted
// name is part of that token, and a trailing ';' followed only by blanks gives false.
bool hasSecondStatement(const QString& sql)
{
    // Fast path: without a ';' character anywhere there is no second statement to look for.
    if (!sql.contains(u';')) return false;
    const QVector<Token> toks = tokenize(sql);
    bool ended = false;
    for (const Token& t : toks) {
        if (t.type == Tok::Space || t.type == Tok::Comment) continue;
        // Only a bare ';' token marks the end of a statement.
        if (t.type == Tok::Punct && t.text == u";") { ended = true; continue; }
        if (ended) return true;
    }
    return false;
}

// Gives the statement's shape with each text, number, date and comment replaced by a ? form;
// names, keywords and operators are kept as written.
QString maskSqlLiterals(const QString& sql)
{
    const QVector<Token> toks = tokenize(sql);
    QString out;
    out.reserve(sql.size());
    for (const Token& t : toks) {
        switch (t.type) {
        case Tok::String: out += QStringLiteral("'?'"); break;
        case Tok::Number: out += QLatin1Char('?'); break;
        case Tok::DateLit: out += QStringLiteral("#?#"); break;
        case Tok::Comment: out += QStringLiteral("--?"); break;
        // A Punct token longer than one character that starts with a quote can only be an
        // unterminated text; two-character operators never start with a quote.
        case Tok::Punct:
            // An unterminated text runs to the end of the statement.
            if (t.text.size() > 1 && (t.text[0] == u'\'' || t.text[0] == u'"')) out += QStringLiteral("'?");
            else out += t.text;
            break;
        default: out += t.text; break;
        }
    }
    return out;
}

QString translateAccessSql(const QString& sql)
{
    // The tokens view sql, which stays alive for the whole call.
    QVector<Token> toks = tokenize(sql);
    const QString ddl = translateDdl(toks);
    // A translated DDL statement is returned whole, with no operator, LIMIT or collation handling.
    if (!ddl.isEmpty()) return ddl;
    OperatorEdits ed;
    findOperatorChains(toks, ed);

    QString out;
    out.reserve(sql.size() + 16);
    // LIMIT clauses waiting for the end of their SELECT, by parenthesis depth.
    QVector<QPair<int, QString>> pendingLimits;
    // Current parenthesis depth in the output. It rises at each '(' and at each inserted call
    // opening, and falls at each ')'.
    int depth = 0;
    // Scans from the newest entry and inserts every LIMIT recorded at atDepth. Example: "SELECT
    // TOP 5 * FROM T;" becomes "SELECT * FROM T LIMIT 5;", with the LIMIT placed before the
    // trailing semicolon.
    auto flushLimits = [&](int atDepth) {
        for (int p = int(pendingLimits.size()) - 1; p >= 0; --p) {
            if (pendingLimits[p].first == atDepth) {
                // Keep a trailing statement terminator after the LIMIT.
                int cut = int(out.size());
                while (cut > 0 && (out[cut - 1].isSpace() || out[cut - 1] == u';')) --cut;
                out.insert(cut, QStringLiteral(" LIMIT ") + pendingLimits[p].second);
                pendingLimits.removeAt(p);
            }
        }
    };
    static const QString kNoCase = QStringLiteral(" COLLATE NOCASE");
    // Depths at whose closing parenthesis a text function's call ends.
    QVarLengthArray<int, 8> textCallDepths;
    // Constant terms of GROUP BY lists, which SQLite would read as column positions.
    QVarLengthArray<int, 4> groupConstants;
    // TOP skips this update through its continue, so the words after TOP still see SELECT or
    // DISTINCT as the previous word.
    int lastSignificant = -1;   // index of the last non-space token
    const int n = int(toks.size());
    int closeAfter = -1;        // token whose operator calls close before the next token
    // Called before each token, so the closes of an operand's last token come right after it,
    // ahead of any following blank.
    auto emitCloses = [&] {
        if (closeAfter < 0) return;
        for (int k = 0; k < ed.closes[closeAfter]; ++k) {
            out += u')';
            // An inserted acc_concat( recorded its depth in textCallDepths, so its closing
            // parenthesis also gets COLLATE NOCASE.
            if (!textCallDepths.isEmpty() && textCallDepths.back() == depth) {
                out += kNoCase;
                textCallDepths.pop_back();
            }
            --depth;
        }
        closeAfter = -1;
    };
    for (int i = 0; i < n; ++i) {
        // Per token: first the closes owed by the previous token, then any call openings, then the
        // replacement of a chain operator by a comma.
        if (ed.any) {
            emitCloses();
            closeAfter = i;
            for (int k = 0; k < ed.concatOpens[i]; ++k) {
                out += QStringLiteral("acc_concat(");
                // Records the depth the acc_concat( opens, so that emitCloses adds the collation
                // at its close.
                textCallDepths.push_back(++depth);
            }
            for (int k = 0; k < ed.idivOpens[i]; ++k) {
                out += QStringLiteral("acc_idiv(");
                ++depth;
            }
            // The comma counts as significant, so lastSignificant is set here because continue
            // skips the update at the end of the loop.
            if (ed.toComma[i]) {
                out += u',';
                lastSignificant = i;
                continue;
            }
        }
        const Token& t = toks[i];
        switch (t.type) {
        case Tok::String:
            // A string right after AS is an alias name, where a collation would not be valid.
            out += quoteString(t.value);
            // Text meets text without case in Access; a literal without letters compares the
            // same either way and keeps the column's index usable.
            if (hasAsciiLetter(t.value) && !wordIs(toks, lastSignificant, "AS")) out += kNoCase;
            break;
        case Tok::DateLit: out += dateLiteral(t.text); break;
        case Tok::Number:
            // Example: "GROUP BY 1" becomes "GROUP BY '1'", which SQLite reads as a constant
            // rather than the first column.
            if (std::find(groupConstants.begin(), groupConstants.end(), i) != groupConstants.end())
            {
                out += u'\'';
                out += t.text;
                out += u'\'';
            }
            else
                out += t.text;
            break;
        case Tok::Space:
        case Tok::Comment:
        case Tok::QuotedIdent: out += t.text; break;
        // An & left outside any chain becomes ||, and / becomes *1.0/ so that 7/2 gives 3.5. A ';'
        // first writes the LIMITs recorded at the current depth.
        case Tok::Punct:
            // The '(' is written by the final else below, after the depth has already been raised.
            if (t.text == u"(") ++depth;
            // The LIMIT of a subquery such as "(SELECT TOP 1 ...)" was recorded at the inside
            // depth, so it is flushed before this ')' is written and before the depth drops.
            if (t.text == u")") {
                flushLimits(depth);
                out += t.text;
                if (!textCallDepths.isEmpty() && textCallDepths.back() == depth) {
                    out += kNoCase;
                    textCallDepths.pop_back();
                }
                --depth;
            }
            else if (t.text == u"&") out += QStringLiteral("||");
            else if (t.text == u"/") out += QStringLiteral("*1.0/");   // Access divides as floating point
            else if (t.text == u";" ) { flushLimits(depth); out += t.text; }
            else out += t.text;
            break;
        case Tok::Word: {
            const QStringView w = t.text;
            auto is = [&](const char* word) {
                const QLatin1String k(word);
                return w.size() == k.size() && w.compare(k, Qt::CaseInsensitive) == 0;
            };
            const int nx = nextNonSpace(toks, i);
            // A name after a dot is a column or member, so it is never taken as a function or as
            // TRUE/FALSE.
            const bool prevIsDot = lastSignificant >= 0 && toks[lastSignificant].text == u".";
            const bool callFollows = nx < n && toks[nx].text == u"(";
            const QString* fn = nullptr;
            // Every key in functionMap has at most twelve characters, so longer words skip
            // building an upper-case copy.
            if (!prevIsDot && callFollows && w.size() <= 12) {
                const auto it = functionMap().constFind(w.toString().toUpper());
                if (it != functionMap().constEnd()) fn = &it.value();
            }
            if (fn) {
                out += *fn;
                // Pushes depth + 1, the depth that the call's own '(' will reach, so the collation
                // follows that call's closing parenthesis.
                if (returnsText(*fn)) textCallDepths.push_back(depth + 1);
            } else if (!prevIsDot && !callFollows && (is("TRUE") || is("FALSE"))) {
                // Only bare words become 1 or 0; a word followed by '(' or preceded by a dot keeps
                // its spelling.
                out += is("TRUE") ? QStringLiteral("1") : QStringLiteral("0");
            } else if (is("@@IDENTITY")) {
                // Gives the rowid of the last insert on the connection, taking the place of
                // Access's identity value.
                out += QStringLiteral("last_insert_rowid()");
            } else if (is("MOD") && lastSignificant >= 0) {
                // MOD is read as the operator only when something precedes it; a leading MOD stays
                // a word.
                out += u'%';
            } else if (is("DELETE") && nx < n && toks[nx].text == u"*") {
                out += t.text;
                // Jumping to the '*' drops it and the blank before it, while the blank after it is
                // kept: "DELETE * FROM T" becomes "DELETE FROM T".
                i = nx;   // DELETE * FROM -> DELETE FROM
            } else if (is("DELETE") && nx + 2 < n && toks[nx].type == Tok::Word && toks[nx + 1].text == u"." && toks[nx + 2].text == u"*") {
                out += t.text;
                i = nx + 2;   // DELETE t.* FROM -> DELETE FROM
            } else if (is("TOP") && lastSignificant >= 0 &&
                       (wordIs(toks, lastSignificant, "SELECT") || wordIs(toks, lastSignificant, "DISTINCT") ||
                        wordIs(toks, lastSignificant, "DISTINCTROW") || wordIs(toks, lastSignificant, "ALL")) &&
                       nx < n && toks[nx].type == Tok::Number) {
                // Recorded at the current depth; the LIMIT is written when that depth's ')' or ';'
                // arrives, or at the end of the text.
                pendingLimits.append({depth, toks[nx].text.toString()});
                i = nx;
                // swallow one following blank so the output keeps single spacing
                if (i + 1 < n && toks[i + 1].type == Tok::Space) ++i;
                // The number token is consumed here, so it is never written where TOP stood.
                continue;
            } else if (is("DISTINCTROW")) {
                // DISTINCTROW has no SQLite form; it becomes DISTINCT.
                out += QStringLiteral("DISTINCT");
            } else if (is("BY") && lastSignificant >= 0 && wordIs(toks, lastSignificant, "GROUP")) {
                // A constant in a GROUP BY list groups nothing in Access; SQLite would read a
                // number as a column position, so numbers there become text constants.
                int level = 0, sigCount = 0, lastNumber = -1;
                for (int k = nx; k <= n; ++k) {
                    const bool atEnd = k == n;
                    // The list ends at the end of the text, at a ')' or ';' outside any
                    // parenthesis, or at HAVING, ORDER or UNION.
                    const bool endOfList = atEnd || (level == 0 && (isPunct(toks, k, u')') || isPunct(toks, k, u';') ||
                                                                     wordIs(toks, k, "HAVING") || wordIs(toks, k, "ORDER") ||
                                                                     wordIs(toks, k, "UNION")));
                    if (endOfList || (level == 0 && isPunct(toks, k, u','))) {
                        // Only an item that is a single number token is recorded, so "GROUP BY a,
                        // 2" records the 2, while "(1)" or "1 + x" count more tokens and are kept
                        // as written.
                        if (sigCount == 1 && lastNumber >= 0) groupConstants.push_back(lastNumber);
                        if (endOfList) break;
                        sigCount = 0;
                        lastNumber = -1;
                        continue;
                    }
                    if (toks[k].type == Tok::Space || toks[k].type == Tok::Comment) continue;
                    if (isPunct(toks, k, u'(')) ++level;
                    else if (isPunct(toks, k, u')')) --level;
                    ++sigCount;
                    if (toks[k].type == Tok::Number) lastNumber = k;
                }
                // BY itself is written unchanged; only the numbers found ahead are changed, when
                // the loop reaches them.
                out += t.text;
            } else {
                out += t.text;
            }
            break;
        }
        }
        // Space and Comment tokens never count as the previous word for the checks above.
        if (t.type != Tok::Space && t.type != Tok::Comment) lastSignificant = i;
    }
    // Closes owed by the very last token are written here.
    emitCloses();
    // LIMITs still pending at the outer level go at the end, before any trailing blanks or
    // semicolon.
    flushLimits(0);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Access functions
// ---------------------------------------------------------------------------------------------
bool isNumericText(const QString& text)
{
    // Accepts &H hex and &O octal forms, parentheses for a negative, a currency symbol and a sign
    // either before or after, digits with commas, and a decimal exponent written with e or d. For
    // example "(1,234.50)" and "12-" both pass.
    QString s = text.trimmed();
    if (s.isEmpty()) return false;
    // The prefix forms must be the whole text, up to 16 hex or 22 octal digits.
    static const QRegularExpression hex(QStringLiteral("^&[Hh][0-9A-Fa-f]{1,16}$|^&[Oo][0-7]{1,22}$"));
    if (hex.match(s).hasMatch()) return true;
    // Parentheses stand for a negative amount.
    if (s.startsWith(u'(') && s.endsWith(u')')) s = s.mid(1, s.size() - 2).trimmed();
    // Currency symbols may lead or trail.
    for (const QString& sym : {QStringLiteral("₩"), QStringLiteral("\\"), QStringLiteral("$")}) {
        if (s.startsWith(sym)) s = s.mid(sym.size()).trimmed();
        else if (s.endsWith(sym)) s.chop(sym.size());
    }
    // A sign may lead or trail.
    if (s.startsWith(u'+') || s.startsWith(u'-')) s = s.mid(1).trimmed();
    else if (s.endsWith(u'+') || s.endsWith(u'-')) s = s.left(s.size() - 1).trimmed();
    // A second pass catches a symbol that follows the sign, as in "-$5".
    for (const QString& sym : {QStringLiteral("₩"), QStringLiteral("\\"), QStringLiteral("$")})
        if (s.startsWith(sym)) s = s.mid(sym.size()).trimmed();
    // Commas are accepted anywhere after the first digit, so "1,2" passes as well.
    static const QRegularExpression num(QStringLiteral("^(?:\\d[\\d,]*(?:\\.\\d*)?|\\.\\d+)(?:[eEdD][+-]?\\d+)?$"));
    return num.match(s).hasMatch();
}

double valOfText(const QString& text)
{
    // Every blank is removed first, so "1 000" reads as 1000.
    QString s;
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') s += c;
    static const QRegularExpression hex(QStringLiteral("^&[Hh]([0-9A-Fa-f]+)"));
    auto mh = hex.match(s);
    // Only the &H form is read here; any other text falls through to the decimal prefix.
    if (mh.hasMatch()) return double(mh.captured(1).toLongLong(nullptr, 16));
    static const QRegularExpression lead(QStringLiteral("^[+-]?(?:\\d+(?:\\.\\d*)?|\\.\\d+)(?:[eEdD][+-]?\\d+)?"));
    auto m = lead.match(s);
    // Only the leading number is read: "12abc" gives 12 and "1,234" gives 1, while text with no
    // leading number gives 0.
    if (!m.hasMatch()) return 0.0;
    QString v = m.captured(0);
    // A d exponent is Access's double form and is read as e: "1d3" gives 1000.
    v.replace(u'd', u'e').replace(u'D', u'e');
    return v.toDouble();
}

namespace {

QString argText(sqlite3_value* v)
{
    // Any value is read in its text form; a Null value gives an empty QString. The byte count is
    // taken after the text conversion that it measures.
    const unsigned char* p = sqlite3_value_text(v);
    if (!p) return QString();
    return QString::fromUtf8(reinterpret_cast<const char*>(p), sqlite3_value_bytes(v));
}

bool argNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }

void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray b = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes before b is destroyed at the end of this
    // function.
    sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

void resultNumber(sqlite3_context* ctx, double d)
{
    // Whole numbers below 9e15 in magnitude come back as integers, so 3.0 is returned as 3; other
    // values come back as reals.
    if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9.0e15) sqlite3_result_int64(ctx, sqlite3_int64(d));
    else sqlite3_result_double(ctx, d);
}

double argNumber(sqlite3_value* v, bool* ok)
{
    *ok = true;
    // ok is false for Null and for text that isNumericText rejects; callers then return Null.
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return double(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return sqlite3_value_double(v);
    case SQLITE_NULL: *ok = false; return 0;
    default: {
        const QString t = argText(v);
        if (!isNumericText(t)) { *ok = false; return 0; }
        QString c = t.trimmed();
        // Commas and the ₩ sign are removed before valOfText reads the text, since valOfText stops
        // at the first comma.
        c.remove(u',');
        c.remove(QStringLiteral("₩"));
        bool neg = false;
        // Parentheses mean negative: "(1,234)" gives -1234.
        if (c.startsWith(u'(') && c.endsWith(u')')) { neg = true; c = c.mid(1, c.size() - 2); }
        const double d = valOfText(c);
        return neg ? -d : d;
    }
    }
}

bool truthy(sqlite3_value* v)
{
    // Null is false, and numbers are true when not zero. Text "true" or "false" is read in any
    // case; other text is true when its leading number is not zero, so "abc" is false.
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return false;
    case SQLITE_INTEGER: return sqlite3_value_int64(v) != 0;
    case SQLITE_FLOAT: return sqlite3_value_double(v) != 0.0;
    default: {
        const QString t = argText(v).trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
        return valOfText(t) != 0.0;
    }
    }
}

void fnLen(sqlite3_context* c, int, sqlite3_value** a)
{
    if (argNull(a[0])) { sqlite3_result_null(c); return; }
    // Measures the value's text form in UTF-16 units, so the number 12.5 has length 4.
    sqlite3_result_int64(c, argText(a[0]).size());
}

void fnLeft(sqlite3_context* c, int, sqlite3_value** a)
{
    if (argNull(a[0])) { sqlite3_result_null(c); return; }
    // A negative count gives empty text instead of an error.
    resultText(c, argText(a[0]).left(qMax(0, sqlite3_value_int(a[1]))));
}

void fnRight(sqlite3_context* c, int, sqlite3_value** a)
{
    if (argNull(a[0])) { sqlite3_result_null(c); return; }
    resultText(c, argText(a[0]).right(qMax(0, sqlite3_value_int(a[1]))));
}

void fnMid(sqlite3_context* c, int argc, sqlite3_value** a)
{
    if (argNull(a[0])) { sqlite3_result_null(c); return; }
    const QString s = argText(a[0]);
    // Positions start at 1 and a start below 1 is treated as 1. Example: acc_mid('abcdef', 2, 3)
    // gives 'bcd'; without a length it gives the rest of the text.
    const int start = qMax(1, sqlite3_value_int(a[1]));
    if (argc >= 3) resultText(c, s.mid(start - 1, qMax(0, sqlite3_value_int(a[2]))));
    else resultText(c, s.mid(start - 1));
}

void fnInstr(sqlite3_context* c, int argc, sqlite3_value** a)
{
    int start = 1;
    int idx = 0;
    // A leading start position is recognised only with three or more arguments and only when the
    // first one is a number; otherwise the first argument is the text to search.
    if (argc >= 3 && (sqlite3_value_type(a[0]) == SQLITE_INTEGER || sqlite3_value_type(a[0]) == SQLITE_FLOAT)) {
        start = qMax(1, sqlite3_value_int(a[0]));
        idx = 1;
    }
    if (argNull(a[idx]) || argNull(a[idx + 1])) { sqlite3_result_null(c); return; }
    const QString s = argText(a[idx]);
    const QString f = argText(a[idx + 1]);
    // The optional compare argument after the two texts is 0 for a case-sensitive search; any
    // other value searches without case.
    const bool binary = argc > idx + 2 && sqlite3_value_int(a[idx + 2]) == 0;
    // An empty sought text is found at the start position when that position lies within the text,
    // and gives 0 otherwise.
    if (f.isEmpty()) { sqlite3_result_int64(c, start <= s.size() ? start : 0); return; }
    const int pos = int(s.indexOf(f, start - 1, binary ? Qt::CaseSensitive : Qt::CaseInsensitive));
    // Example: acc_instr(3, 'abcabc', 'A') searches from the third character without case, finds
    // index 3 and returns 4; 0 means not found.
    sqlite3_result_int64(c, pos < 0 ? 0 : pos + 1);
}

void fnUcase(sqlite3_context* c, int, sqlite3_value** a)
{
    if (argNull(a[0])) { sqlite3_result_null(c); return; }
    resultText(c, argText(a[0]).toUpper());
}

void fnLcase(sqlite3_context* c, int, sqlite3_value** a)
{
    if (argNull(a[0])) { sqlite3_result_null(c); return; }
    resultText(c, argText(a[0]).toLower());
}

void fnTrim(sqlite3_context* c, int, sqlite3_value** a)
{
    if (argNull(a[0])) { sqlite3_result_null(c); return; }
    QString s = argText(a[0]);
    // Only the space character is trimmed; tabs and newlines stay. The same holds for the left and
    // right forms.
    int b = 0, e = int(s.size());
    while (b < e && s[b] == u' ') ++b;
    while (e > b && s[e - 1] == u' ') --e;
    resultText(c, s.mid(b, e - b));
}

void fnLtrim(sqlite3_context* c, int, sqlite3_value** a)
{
    if (argNull(a[0])) { sqlite3_result_null(c); return; }
    QString s = argText(a[0]);
    int b = 0;
    while (b < s.size() && s[b] == u' ') ++b;
    resultText(c, s.mid(b));
}

void fnRtrim(sqlite3_context* c, int, sqlite3_value** a)
{
    if (argNull(a[0])) { sqlite3_result_null(c); return; }
    QString s = argText(a[0]);
    int e = int(s.size());
    while (e > 0 && s[e - 1] == u' ') --e;
    resultText(c, s.left(e));
}

void fnIsNumeric(sqlite3_context* c, int, sqlite3_value** a)
{
    bool r = false;
    // Returns 1 or 0. Null is never numeric, and text is judged by isNumericText.
    switch (sqlite3_value_type(a[0])) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: r = true; break;
    case SQLITE_NULL: r = false; break;
    default: r = isNumericText(argText(a[0])); break;
    }
    sqlite3_result_int(c, r ? 1 : 0);
}

void fnVal(sqlite3_context* c, int, sqlite3_value** a)
{
    switch (sqlite3_value_type(a[0])) {
    case SQLITE_INTEGER: sqlite3_result_int64(c, sqlite3_value_int64(a[0])); return;
    case SQLITE_FLOAT: resultNumber(c, sqlite3_value_double(a[0])); return;
    case SQLITE_NULL: sqlite3_result_null(c); return;
    // Text goes through valOfText, so text with no leading number gives 0 rather than Null.
    default: resultNumber(c, valOfText(argText(a[0])));
    }
}

void fnNz(sqlite3_context* c, int argc, sqlite3_value** a)
{
    // A value that is not Null is returned unchanged with its type; a Null with no replacement
    // gives empty text.
    if (!argNull(a[0])) { sqlite3_result_value(c, a[0]); return; }
    if (argc >= 2) sqlite3_result_value(c, a[1]);
    else sqlite3_result_text(c, "", 0, SQLITE_STATIC);
}

// SQLite has already evaluated all three arguments; truthy only picks which one is returned.
void fnIif(sqlite3_context* c, int, sqlite3_value** a) { sqlite3_result_value(c, truthy(a[0]) ? a[1] : a[2]); }

// A number in text: whole numbers without decimals, others with up to 15 significant digits, in
// plain digits however large or small (never 1E+20 or 1E-05, which a list or a statement would show
// to the clerk as they stand).
QString numberText(double d)
{
    // Whole values below 1e15 are written as integer digits, so 3.0 becomes "3".
    if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 1e15) return QString::number(qint64(d));
    if (!std::isfinite(d)) return QString::number(d);
    return kw::os::PlainDigits(d);
}

void fnCstr(sqlite3_context* c, int, sqlite3_value** a)
{
    if (argNull(a[0])) { sqlite3_result_null(c); return; }
    // Only reals are reformatted; integers, text and other values come back as their SQLite text
    // form.
    if (sqlite3_value_type(a[0]) == SQLITE_FLOAT) {
        const double d = sqlite3_value_double(a[0]);
        resultText(c, numberText(d));
        return;
    }
    resultText(c, argText(a[0]));
}

void fnClng(sqlite3_context* c, int, sqlite3_value** a)
{
    bool ok = false;
    // Null, or text that isNumericText rejects, gives Null. The default rounding mode maps 2.5 to
    // 2 and 3.5 to 4.
    const double d = argNumber(a[0], &ok);
    if (!ok) { sqlite3_result_null(c); return; }
    // Conversion to an integer rounds half to even.
    sqlite3_result_int64(c, sqlite3_int64(std::nearbyint(d)));
}

void fnCdbl(sqlite3_context* c, int, sqlite3_value** a)
{
    bool ok = false;
    const double d = argNumber(a[0], &ok);
    if (!ok) { sqlite3_result_null(c); return; }
    resultNumber(c, d);
}

void fnInt(sqlite3_context* c, int, sqlite3_value** a)
{
    bool ok = false;
    const double d = argNumber(a[0], &ok);
    if (!ok) { sqlite3_result_null(c); return; }
    // floor rounds down, so -2.5 gives -3; Fix below truncates, so -2.5 gives -2.
    resultNumber(c, std::floor(d));
}

void fnFix(sqlite3_context* c, int, sqlite3_value** a)
{
    bool ok = false;
    const double d = argNumber(a[0], &ok);
    if (!ok) { sqlite3_result_null(c); return; }
    resultNumber(c, std::trunc(d));
}


void fnConcat(sqlite3_context* c, int argc, sqlite3_value** a)
{
    // Null joins as empty text; only Nulls all through give Null.
    QString r;
    bool any = false;
    for (int k = 0; k < argc; ++k) {
        switch (sqlite3_value_type(a[k])) {
        case SQLITE_NULL: continue;
        // Integers are written as plain digits and reals through numberText, so acc_concat('A',
        // NULL, 1) gives 'A1'.
        case SQLITE_INTEGER: r += QString::number(sqlite3_value_int64(a[k])); break;
        case SQLITE_FLOAT: r += numberText(sqlite3_value_double(a[k])); break;
        default: r += argText(a[k]); break;
        }
        any = true;
    }
    // Registered with any number of arguments, since one call receives a whole & chain.
    if (!any) sqlite3_result_null(c);
    else resultText(c, r);
}

void fnIdiv(sqlite3_context* c, int, sqlite3_value** a)
{
    // Both sides are rounded to whole numbers (halves to even) before dividing; the quotient is
    // truncated.
    bool okA = false, okB = false;
    const double x = std::nearbyint(argNumber(a[0], &okA));
    const double y = std::nearbyint(argNumber(a[1], &okB));
    // A zero divisor or a non-numeric side gives Null instead of an error.
    if (!okA || !okB || y == 0) { sqlite3_result_null(c); return; }
    sqlite3_result_int64(c, sqlite3_int64(std::trunc(x / y)));
}

void fnIsNull(sqlite3_context* c, int, sqlite3_value** a) { sqlite3_result_int(c, argNull(a[0]) ? 1 : 0); }

void fnNow(sqlite3_context* c, int, sqlite3_value**)
{
    // Returned as text in the same yyyy-MM-dd form that dateLiteral writes, so comparisons with
    // translated literals work as text.
    resultText(c, kw::os::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

void fnDate(sqlite3_context* c, int, sqlite3_value**)
{
    resultText(c, kw::os::today().toString(QStringLiteral("yyyy-MM-dd")));
}

void fnSpace(sqlite3_context* c, int, sqlite3_value** a)
{
    // A negative count gives empty text.
    resultText(c, QString(qMax(0, sqlite3_value_int(a[0])), u' '));
}

QString formatNumber(double d, const QString& pattern)
{
    // Number patterns: "#,##0", "0", "00", "#,##0.00", "0.0" ...
    const int dot = int(pattern.indexOf(u'.'));
    // The dot splits the pattern. Zeros and # after it set the number of decimals, and zeros alone
    // set how many must stay. Zeros before it set the minimum integer digits, and a comma there
    // turns on thousands grouping.
    const QString intPart = dot >= 0 ? pattern.left(dot) : pattern;
    const QString fracPart = dot >= 0 ? pattern.mid(dot + 1) : QString();
    // Example: "#,##0.00" gives 2 decimals, 2 kept, at least 1 integer digit, grouped, so 1234.5
    // (ip 1234, fp 50 from the rounding) comes out as "1,234.50".
    const int decimals = int(fracPart.count(u'0') + fracPart.count(u'#'));
    const int minFrac = int(fracPart.count(u'0'));
    const int minInt = int(intPart.count(u'0'));
    const bool group = intPart.contains(u',');
    QString ip, fp;
    if (std::isfinite(d)) {
        // Rounded as every figure is: its fifteen-digit figure, half away from zero (150000000.015 at
        // two decimals is 150000000.02), and past fifteen digits zeros, not the binary form's noise.
        kw::os::RoundedDigits(d, decimals, ip, fp);
        // Without this, a value rounding to a pure fraction would have no integer digits before
        // the minimum-digit padding below.
        if (ip.isEmpty()) ip = QStringLiteral("0");
    } else {
        const QString s = QString::number(std::fabs(d), 'f', decimals);
        ip = s;
        const int sd = int(s.indexOf(u'.'));
        if (sd >= 0) { ip = s.left(sd); fp = s.mid(sd + 1); }
    }
    while (fp.size() > minFrac && fp.endsWith(u'0')) fp.chop(1);
    // A pattern without integer zeros drops a lone 0: "#.##" turns 0.5 into ".5".
    if (ip == QStringLiteral("0") && minInt == 0) ip.clear();
    while (ip.size() < minInt) ip.prepend(u'0');
    if (group) {
        // Commas are inserted from the right every three digits: 1234567 becomes 1,234,567.
        for (int i = int(ip.size()) - 3; i > 0; i -= 3) ip.insert(i, u',');
    }
    QString r = ip;
    if (!fp.isEmpty()) r += u'.' + fp;
    // The minus is kept only when a nonzero digit survives, so -0.001 at "0.00" gives "0.00".
    const bool neg = d < 0 && r.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return neg ? u'-' + r : r;
}

QDateTime parseDateValue(const QString& t, bool* ok)
{
    const QString s = t.trimmed();
    // The formats are tried in order and the first one that gives a valid QDateTime wins; text
    // matching none sets ok to false.
    for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd", "yyyy/MM/dd", "yyyyMMdd", "yyyy-MM", "yyyy.MM.dd"}) {
        const QDateTime dt = QDateTime::fromString(s, QLatin1String(f));
        if (dt.isValid()) { *ok = true; return dt; }
    }
    *ok = false;
    return QDateTime();
}

QString formatDate(const QDateTime& dt, const QString& pattern)
{
    // Date letters: yyyy yy mm m dd d hh nn ss; "mm" after "h" means minutes.
    QString r;
    const QString p = pattern;
    int i = 0;
    bool afterHour = false;
    // Each run of one letter, in any case, is one field. One or two y give a two-digit year and
    // three or more give four digits; other characters are copied as they are.
    while (i < p.size()) {
        const QChar c = p[i].toLower();
        int run = 1;
        while (i + run < p.size() && p[i + run].toLower() == c) ++run;
        if (c == u'y') {
            r += run >= 3 ? dt.toString(QStringLiteral("yyyy")) : dt.toString(QStringLiteral("yy"));
            afterHour = false;
        } else if (c == u'm') {
            // An m run right after an hour, even across a ':', is minutes: "yyyy-mm-dd hh:mm"
            // gives the month first and the minutes last.
            if (afterHour) r += run >= 2 ? dt.toString(QStringLiteral("mm")) : dt.toString(QStringLiteral("m"));
            else r += run >= 2 ? dt.toString(QStringLiteral("MM")) : dt.toString(QStringLiteral("M"));
            afterHour = false;
        } else if (c == u'd') {
            r += run >= 2 ? dt.toString(QStringLiteral("dd")) : dt.toString(QStringLiteral("d"));
            afterHour = false;
        } else if (c == u'h') {
            r += run >= 2 ? dt.toString(QStringLiteral("HH")) : dt.toString(QStringLiteral("H"));
            afterHour = true;
        } else if (c == u'n') {
            r += run >= 2 ? dt.toString(QStringLiteral("mm")) : dt.toString(QStringLiteral("m"));
        } else if (c == u's') {
            r += run >= 2 ? dt.toString(QStringLiteral("ss")) : dt.toString(QStringLiteral("s"));
        } else {
            r += p.mid(i, run);
            // Only a ':' keeps the hour context; any other literal character makes a following m
            // mean the month again.
            if (c != u':') afterHour = false;
        }
        i += run;
    }
    return r;
}

void fnFormat(sqlite3_context* c, int argc, sqlite3_value** a)
{
    // A Null value gives empty text, not Null.
    if (argNull(a[0])) { sqlite3_result_text(c, "", 0, SQLITE_STATIC); return; }
    // With no pattern, or a Null one, the call formats like acc_cstr on the value.
    if (argc < 2 || argNull(a[1])) { fnCstr(c, 1, a); return; }
    const QString pattern = argText(a[1]);
    static const QRegularExpression dateLetters(QStringLiteral("[yYdDhHnNsS]|[mM]"));
    static const QRegularExpression numberPattern(QStringLiteral("^[#0,.]+$"));
    // Patterns made only of # 0 , . are number patterns and are checked first. A value that is not
    // numeric comes back as its own text.
    if (numberPattern.match(pattern).hasMatch()) {
        bool ok = false;
        const double d = argNumber(a[0], &ok);
        if (!ok) { resultText(c, argText(a[0])); return; }
        resultText(c, formatNumber(d, pattern));
        return;
    }
    // A date pattern is applied only when the value parses as a date; otherwise the value's text
    // is returned unchanged.
    if (dateLetters.match(pattern).hasMatch()) {
        bool ok = false;
        const QDateTime dt = parseDateValue(argText(a[0]), &ok);
        if (ok) { resultText(c, formatDate(dt, pattern)); return; }
    }
    resultText(c, argText(a[0]));
}

} // namespace

void registerAccessFunctions(sqlite3* db)
{
    // One row per name and argument count; SQLite keeps a separate registration for each arity, so
    // acc_mid with 2 and with 3 arguments both reach fnMid.
    struct F { const char* name; int nargs; void (*fn)(sqlite3_context*, int, sqlite3_value**); bool deterministic; };
    static const F fns[] = {
        {"acc_len", 1, fnLen, true},          {"acc_left", 2, fnLeft, true},       {"acc_right", 2, fnRight, true},
        {"acc_mid", 2, fnMid, true},          {"acc_mid", 3, fnMid, true},         {"acc_instr", 2, fnInstr, true},
        {"acc_instr", 3, fnInstr, true},      {"acc_instr", 4, fnInstr, true},     {"acc_ucase", 1, fnUcase, true},
        {"acc_lcase", 1, fnLcase, true},      {"acc_isnumeric", 1, fnIsNumeric, true}, {"acc_val", 1, fnVal, true},
        {"acc_nz", 1, fnNz, true},            {"acc_nz", 2, fnNz, true},           {"acc_iif", 3, fnIif, true},
        {"acc_cstr", 1, fnCstr, true},        {"acc_clng", 1, fnClng, true},       {"acc_cdbl", 1, fnCdbl, true},
        {"acc_int", 1, fnInt, true},          {"acc_fix", 1, fnFix, true},         {"acc_format", 1, fnFormat, true},
        {"acc_format", 2, fnFormat, true},    {"acc_isnull", 1, fnIsNull, true},   {"acc_now", 0, fnNow, false},
        {"acc_date", 0, fnDate, false},       {"acc_space", 1, fnSpace, true},     {"acc_trim", 1, fnTrim, true},
        {"acc_ltrim", 1, fnLtrim, true},      {"acc_rtrim", 1, fnRtrim, true},     {"acc_concat", -1, fnConcat, true},
        {"acc_idiv", 2, fnIdiv, true},
    };
    for (const F& f : fns) {
        // All functions except acc_now and acc_date are marked deterministic, so SQLite may treat
        // their calls on constant arguments as constants.
        const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        // Registrations belong to this connection only, so each connection that runs translated
        // SQL needs this call.
        sqlite3_create_function_v2(db, f.name, f.nargs, flags, nullptr, f.fn, nullptr, nullptr, nullptr);
    }
}

} // namespace kw::db

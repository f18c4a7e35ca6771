#include "platform/db/StoredNumber.h"
#include "platform/db/Affinity.h"
#include <sqlite3.h>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace kw::db {

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool sameWord(std::string_view s, std::string_view lowerWord)
{
    if (s.size() != lowerWord.size()) return false;
    for (size_t i = 0; i < s.size(); ++i)
        if (lower(s[i]) != lowerWord[i]) return false;
    return true;
}

bool startsWithWord(std::string_view s, std::string_view lowerWord)
{
    return s.size() >= lowerWord.size() && sameWord(s.substr(0, lowerWord.size()), lowerWord);
}

bool isAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

// A declared column type of a number kind by SQLite's affinity (integer, real, numeric), with the date
// and time types left out: they hold dates as texts.
bool numberType(const char* declared)
{
    if (!declared || !*declared) return false;
    const std::string_view t(declared);
    switch (DeclaredAffinity(t)) {
    case Affinity::Integer:
    case Affinity::Real: return true;
    case Affinity::Text:
    case Affinity::Blob: return false;
    case Affinity::Numeric: break;
    }
    return !TypeNameHolds(t, "date") && !TypeNameHolds(t, "time");
}

// Blanks, line breaks and NULs: what another program may leave around a value it wrote.
bool isPad(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == '\0'; }

std::string_view trimmed(const char* text, int len)
{
    if (!text || len <= 0) return {};
    std::string_view s(text, size_t(len));
    while (!s.empty() && isPad(s.front())) s.remove_prefix(1);
    while (!s.empty() && isPad(s.back())) s.remove_suffix(1);
    return s;
}

// A plain decimal number, the whole of the text: an optional sign, digits with an optional point,
// an optional exponent. No separators, no hexadecimal, no words.
bool decimalNumber(std::string_view s, double* value)
{
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty() || !((s.front() >= '0' && s.front() <= '9') || s.front() == '.' || s.front() == '-')) return false;
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    *value = v;
    return true;
}

} // namespace

bool NonFiniteSpelling(const char* text, int len, double* value)
{
    std::string_view s = trimmed(text, len);
    if (s.empty()) return false;
    // Most texts are names, dates and codes: one look at the first character sends them away.
    const char first = lower(s.front());
    if (first != '+' && first != '-' && first != 'i' && first != 'n' && first != '1' && first != '\xE2') return false;
    bool negative = false;
    if (s.front() == '+' || s.front() == '-') {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    constexpr double inf = std::numeric_limits<double>::infinity();
    double v = 0;
    if (sameWord(s, "inf") || sameWord(s, "infinity") || s == "\xE2\x88\x9E") {   // ∞
        v = inf;
    } else if (sameWord(s, "nan")) {
        v = std::numeric_limits<double>::quiet_NaN();
    } else if (startsWithWord(s, "nan(") && s.back() == ')') {
        // The C library's form with a payload: nan(0x8000), -nan(ind).
        for (char c : s.substr(4, s.size() - 5))
            if (!isAlnum(c)) return false;
        v = std::numeric_limits<double>::quiet_NaN();
    } else if (s.substr(0, 3) == "1.#") {
        // The older Windows runtime's forms: 1.#INF, -1.#IND, 1.#QNAN, 1.#SNAN, with trailing digits.
        std::string_view rest = s.substr(3);
        size_t letters = 0;
        while (letters < rest.size() && !(rest[letters] >= '0' && rest[letters] <= '9')) ++letters;
        for (char c : rest.substr(letters))
            if (c < '0' || c > '9') return false;
        const std::string_view word = rest.substr(0, letters);
        if (sameWord(word, "inf")) v = inf;
        else if (sameWord(word, "ind") || sameWord(word, "qnan") || sameWord(word, "snan")) v = std::numeric_limits<double>::quiet_NaN();
        else return false;
    } else {
        return false;
    }
    *value = negative && std::isinf(v) ? -v : v;
    return true;
}

bool InNumberColumn(sqlite3_stmt* st, int col) { return numberType(sqlite3_column_decltype(st, col)); }

double StoredNonNumberValue(const char* bytes, int len)
{
    double v = 0;
    if (NonFiniteSpelling(bytes, len, &v)) return v;
    if (decimalNumber(trimmed(bytes, len), &v)) return v;
    return std::numeric_limits<double>::quiet_NaN();
}

} // namespace kw::db

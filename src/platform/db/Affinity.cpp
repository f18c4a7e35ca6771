/*
 * Maps a declared column type to SQLite's affinity by case-insensitive substring tests, with
 * DeclaredAffinity taking the first rule that fits.
 */
#include "platform/db/Affinity.h"

namespace kw::db {

bool TypeNameHolds(std::string_view declared, std::string_view lowerWord)
{
    // Only ASCII letters are folded, so lowerWord must already be lower case.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    for (size_t i = 0; i + lowerWord.size() <= declared.size(); ++i) {
        size_t k = 0;
        while (k < lowerWord.size() && lower(declared[i + k]) == lowerWord[k]) ++k;
        if (k == lowerWord.size()) return true;
    }
    return false;
}

Affinity DeclaredAffinity(std::string_view declared)
{
    const auto holds = [declared](std::string_view w) { return TypeNameHolds(declared, w); };
    // Order decides: "FLOATING POINT" holds "int" in "POINT", so it is Integer, never Real.
    if (holds("int")) return Affinity::Integer;
    if (holds("char") || holds("clob") || holds("text")) return Affinity::Text;
    // An empty or blanks-only name is Blob.
    if (declared.find_first_not_of(" \t\r\n") == std::string_view::npos || holds("blob")) return Affinity::Blob;
    if (holds("real") || holds("floa") || holds("doub")) return Affinity::Real;
    return Affinity::Numeric;
}

} // namespace kw::db

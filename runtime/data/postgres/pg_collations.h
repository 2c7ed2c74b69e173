#pragma once
// The server's own collations that the PostgreSQL driver sorts and finds texts by, so that a
// list on a server is in the order, and narrows as, a list in a file does (rt::Collation): a
// collated key's texts in the user's language's ICU collation, and a find's texts folded the way
// the root collator's primary weights see them.
//
// Only names that these functions make are ever asked for, and only those the server answers that
// it has are used; every one goes into SQL quoted by the server (PQescapeIdentifier).

#include <string>
#include <vector>

namespace rt::postgres {

// The collation a find folds letter case by: ICU's root, language-neutral.
inline constexpr const char* kFindingCollation = "und-x-icu";

// The server's ICU collations that could order texts of `language` (rt::Collation::Language,
// "hr-HR"), best first: the tag's own, then shorter ones ("hr-x-icu"), then the root order
// ("und-x-icu"). A tag with anything but letters, digits and '-' in it gets the root order only;
// no language (an order of bytes) none.
std::vector<std::string> CollationsFor(const std::string& language);

// Which of the collations that parameter $1 names (joined by ',') the server has as
// deterministic ICU collations of its own catalogue that a database in UTF-8 can use: one row
// each, the name. None when the database is not in UTF-8.
std::string KnownCollations();

// The SQL expression that folds the text `text` (an SQL expression) as a find compares texts:
// lower case by `folding` (a quoted collation name), decomposed (NFKD), accents and other
// combining marks dropped, and the letters the root collator holds equal to plain ones (đ d,
// ł l, ø o, æ ae, ß ss ...) spelt as those. A text of ASCII alone is only lowered.
std::string Folded(const std::string& text, const std::string& folding);

}  // namespace rt::postgres

#include "runtime/data/postgres/pg_collations.h"

namespace rt::postgres {

std::vector<std::string> CollationsFor(const std::string& language) {
  std::vector<std::string> names;
  if (language.empty()) return names;
  const bool plain =
      language.find_first_not_of(
          "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-") == std::string::npos;
  for (std::string tag = plain ? language : std::string(); !tag.empty();) {
    if (tag != "und") names.push_back(tag + "-x-icu");
    const auto last = tag.rfind('-');
    tag.resize(last == std::string::npos ? 0 : last);
  }
  names.emplace_back(kFindingCollation);
  return names;
}

std::string KnownCollations() {
  return "SELECT collname FROM pg_catalog.pg_collation WHERE collnamespace = "
         "'pg_catalog'::regnamespace AND collprovider = 'i' AND collisdeterministic AND "
         "collencoding IN (-1, pg_catalog.pg_char_to_encoding('UTF8')) AND "
         "pg_catalog.current_setting('server_encoding') = 'UTF8' AND "
         "collname = ANY (pg_catalog.string_to_array($1, ','))";
}

std::string Folded(const std::string& text, const std::string& folding) {
  // ŀ first, as NFKD spells it l and a middle dot; и with a breve again as й, which the root
  // collator keeps apart from и.
  const std::string lowered = "translate(lower(" + text + " COLLATE " + folding + "), 'ŀ', 'l')";
  const std::string spelt =
      "replace(replace(replace(replace(translate(normalize(" + lowered +
      ", NFKD), 'ðøđħł', 'dodhl'), 'æ', 'ae'), 'œ', 'oe'), 'ß', 'ss'), '\u0438\u0306', 'й')";
  // Both are compared byte for byte ("C"), a search the server's collations of ICU refuse.
  const std::string bytes = " COLLATE pg_catalog.\"C\"";
  return "(CASE WHEN octet_length(" + text + ") = length(" + text + ") THEN lower(" + text + bytes +
         ") ELSE regexp_replace(" + spelt + ", '[\\u0300-\\u036f]', '', 'g')" + bytes + " END)";
}

}  // namespace rt::postgres

/*
 * Parses the whole numbers in driver commands and names what keeps a layout from becoming a table.
 */
#include "runtime/data/table_file_driver.h"

#include <algorithm>
#include <charconv>

#include "runtime/data/field_values.h"

namespace rt {

std::optional<std::int64_t> CommandNumber(std::string_view text) {
  std::int64_t number = 0;
  const auto* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  // "5x" parses as 5 but stops before the end, and a number beyond 64 bits sets error; both give
  // none.
  if (error != std::errc{} || stop != end || text.empty()) return std::nullopt;
  return number;
}

std::string TableLayoutProblem(const RecordLayout& layout, ColumnNames names) {
  auto problem = LayoutProblem(layout);
  const auto isRowid = [names](const std::string& name) {
    return (names == ColumnNames::CaseBlind ? Lower(name) : name) == "rowid";
  };
  // The rowid check counts only when LayoutProblem found nothing, so an earlier message is never
  // overwritten.
  if (problem.empty() && (std::any_of(layout.fields.begin(), layout.fields.end(),
                                      [&](const FieldLayout& f) { return isRowid(f.name); }) ||
                          std::any_of(layout.blobs.begin(), layout.blobs.end(), isRowid))) {
    problem = "rowid is the column of the record number";
  }
  return problem;
}

}  // namespace rt

/*
 * The decimal digits are copied one by one with commas between them; the total alone decides
 * between singular and plural.
 */
#include "records/book_count.h"

namespace {

// "20,005": thousands apart. Counts are never negative.
std::string Grouped(std::int64_t number) {
  const std::string digits = std::to_string(number);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // i != 0 keeps 200000 from starting with a comma.
    if (i != 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

}  // namespace

std::string BookCount(std::int64_t shown, std::int64_t total, bool finding) {
  const std::string books = Grouped(total) + (total == 1 ? " book" : " books");
  return finding ? Grouped(shown) + " of " + books : books;
}

#pragma once
// The line beside the list's find field that says how many books the list shows.

#include <cstdint>
#include <string>

// "20,005 books" (thousands apart, one book in the singular), or while the list is narrowed by a
// find, "37 of 20,005 books".
std::string BookCount(std::int64_t shown, std::int64_t total, bool finding);

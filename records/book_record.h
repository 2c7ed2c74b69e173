#pragma once
// The record the records program keeps: one book of a reading list. The record buffer is this
// struct's bytes; the data file's layout names its fields, so the file is a real table that other
// tools can read.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/data/record_layout.h"

struct BookRecord {
  char TITLE[40];
  char AUTHOR[32];
  std::int32_t PAGES;
  char FINISHED[10];  // the date the book was finished, YYYY-MM-DD; blank = not yet
  char GENRE[14];     // one of kGenres
  char NOTE[256];     // several lines
};

// The genres the form offers, in the order its list shows them.
inline constexpr std::string_view kGenres[] = {"Fiction", "Non-fiction", "Poetry", "Reference",
                                               "Children's"};

// The books file's table, columns and index (by title).
rt::RecordLayout BookLayout();

// A new record: every text blank, no pages.
void BlankBook(BookRecord& book);

// A fixed text field's value, without its trailing spaces.
template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
  std::string text(field, N);
  return text.erase(text.find_last_not_of(' ') + 1);
}

// Stores a value into a fixed text field, cut to fit and blank-padded.
template <std::size_t N>
void SetField(char (&field)[N], std::string_view value) {
  const std::size_t length = value.size() < N ? value.size() : N;
  value.copy(field, length);
  std::fill(field + length, field + N, ' ');
}

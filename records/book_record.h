#pragma once
// The record the records program keeps: one book of a reading list. The record buffer is this
// struct's bytes; the data file's layout names its fields, so the file is a real table that other
// tools can read. Texts are UTF-8 and their sizes are bytes, chosen for real books in any script:
// a title of 200 characters of four bytes each (800 of most European letters), an author of 100
// (400), a note of 3,000 (6,000, or 12,000 plain letters). A longer value another tool wrote is
// shown cut, with a mark, and kept whole in the file unless the user changes that field.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/data/record_layout.h"

struct BookRecord {
  char TITLE[800];
  char AUTHOR[400];
  std::int32_t PAGES;
  char FINISHED[10];  // the date the book was finished, YYYY-MM-DD; blank = not yet
  char GENRE[14];     // one of kGenres
  char NOTE[12000];   // several lines
};

// The fields' places in the books file's layout (BookLayout), in its order.
enum BookField : std::int32_t {
  kTitleField,
  kAuthorField,
  kPagesField,
  kFinishedField,
  kGenreField,
  kNoteField
};

// The genres the form offers, in the order its list shows them.
inline constexpr std::string_view kGenres[] = {"Fiction", "Non-fiction", "Poetry", "Reference",
                                               "Children's"};

// The books file's table, columns and indexes: key 1 by title, 2 by author, 3 by the date
// finished, 4 by genre, the order of the list's columns.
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

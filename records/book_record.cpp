/*
 * Describes BookRecord to the runtime's data file as a table whose columns are byte ranges of the
 * struct, and resets such a record to blank; a field added to the struct needs its place in both
 * functions.
 */
#include "records/book_record.h"

#include <cstddef>

#include "runtime/core/typed_ref.h"

namespace {

rt::FieldLayout Column(const char* name, rt::TypeCode type, std::size_t offset, std::size_t size) {
  return {name, type, static_cast<std::int32_t>(offset), static_cast<std::int32_t>(size)};
}

}  // namespace

rt::RecordLayout BookLayout() {
  rt::RecordLayout layout;
  layout.table = "books";
  // The order must match BookField, whose values pick the key fields below by index. Offsets
  // follow the struct: AUTHOR is 400 bytes at offset 800, right after TITLE.
  layout.fields = {
      Column("title", rt::TypeString, offsetof(BookRecord, TITLE), sizeof BookRecord::TITLE),
      Column("author", rt::TypeString, offsetof(BookRecord, AUTHOR), sizeof BookRecord::AUTHOR),
      Column("pages", rt::TypeLong, offsetof(BookRecord, PAGES), sizeof BookRecord::PAGES),
      Column("finished", rt::TypeString, offsetof(BookRecord, FINISHED),
             sizeof BookRecord::FINISHED),
      Column("genre", rt::TypeString, offsetof(BookRecord, GENRE), sizeof BookRecord::GENRE),
      Column("note", rt::TypeString, offsetof(BookRecord, NOTE), sizeof BookRecord::NOTE),
  };
  // The list shows the books by any of its columns, in the user's language's order; books of
  // equal author, date or genre by title.
  layout.keys = {
      {.name = "books_by_title", .fields = {kTitleField}, .collated = true},
      {.name = "books_by_author", .fields = {kAuthorField, kTitleField}, .collated = true},
      {.name = "books_by_finished", .fields = {kFinishedField, kTitleField}, .collated = true},
      {.name = "books_by_genre", .fields = {kGenreField, kTitleField}, .collated = true}};
  return layout;
}

// Blank text is spaces, not zero bytes: FieldText strips only trailing spaces, so a zeroed field
// would read back as a full-length string of NULs.
void BlankBook(BookRecord& book) {
  SetField(book.TITLE, "");
  SetField(book.AUTHOR, "");
  book.PAGES = 0;
  SetField(book.FINISHED, "");
  SetField(book.GENRE, "");
  SetField(book.NOTE, "");
}

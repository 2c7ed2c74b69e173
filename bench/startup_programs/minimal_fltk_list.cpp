// The least a program on FLTK does to list a books file: it opens the SQLite file named on its
// command line, reads every book's title, author, date finished and genre in title order with one
// statement into a browser, shows the window, and ends when the window is asked to close.
// Usage: minimal_fltk_list BOOKS.SQLITE

#include <FL/Fl.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Window.H>
#include <sqlite3.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: minimal_fltk_list BOOKS.SQLITE\n", stderr);
    return 2;
  }
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "minimal_fltk_list: %s\n", sqlite3_errmsg(db));
    return 1;
  }
  Fl_Window window(480, 280, "Books");
  Fl_Hold_Browser list(10, 10, 460, 220);
  static const int widths[] = {180, 110, 80, 0};
  list.column_widths(widths);
  window.end();

  sqlite3_stmt* books = nullptr;
  sqlite3_prepare_v2(db, "SELECT title, author, finished, genre FROM books ORDER BY title", -1,
                     &books, nullptr);
  std::string row;
  while (sqlite3_step(books) == SQLITE_ROW) {
    row.clear();
    for (int column = 0; column < 4; ++column) {
      if (column > 0) row += '\t';
      const auto* text = sqlite3_column_text(books, column);
      if (text != nullptr) row += reinterpret_cast<const char*>(text);
    }
    list.add(row.c_str());
  }
  sqlite3_finalize(books);
  sqlite3_close(db);

  window.show();
  return Fl::run();
}

// kavrin-books-sql BOOKS.SQLITE SQL: runs SQL on a books file with the records program's
// collation (the start-up bench fills its files with it).

#include <cstdio>

#include "tools/books-sql/books_sql.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: kavrin-books-sql BOOKS.SQLITE SQL\n", stderr);
    return 2;
  }
  const std::string why = books_sql::Run(argv[1], argv[2]);
  if (!why.empty()) {
    std::fprintf(stderr, "kavrin-books-sql: %s: %s\n", argv[1], why.c_str());
    return 1;
  }
  return 0;
}

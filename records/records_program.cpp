/*
 * Ties a run together: the location is stored first, the entry hands the modules, globals and
 * windows to RunProgram, and the main sequence opens the books and runs the list on them. The
 * module routine must have built AppErrors before the sequence dereferences it.
 */
#include "records/records_program.h"

#include <iostream>
#include <utility>

#include "files/file_module.h"
#include "records/book_file.h"
#include "records/book_list.h"
#include "records/books_on_disk.h"
#include "records/records_catalogue.h"
#include "records/records_windows.h"
#include "window/program_globals.h"
#include "window/program_shell.h"

namespace {

std::string& GivenDatabase() {
  // Built on first use, so it can be set before the runtime starts; it stays empty when nothing
  // was given.
  static std::string location;
  return location;
}

}  // namespace

void SetRecordsDatabase(std::string location) {
  GivenDatabase() = std::move(location);
}

rt::Program RecordsProgram() {
  return {.modules = {RecordsModuleRoutine, FileModuleRoutine},
          .threadGlobals = {ProgramThreadGlobals()},
          .windows = RecordsWindows()};
}

void RecordsModuleRoutine(std::int32_t stop) {
  if (stop != 0) return;
  rt::RuntimeInit();
  AppErrors.emplace();
  ClearThreadGlobals();
}

void RecordsProgramEntry() {
  RunProgram(RecordsProgram(), RecordsSequence);
}

void RecordsSequence() {
  RunProgramSequence([] {
    LoadRecordsCatalogue(*AppErrors);
    const auto location = BooksLocation(GivenDatabase());
    auto driver = BooksDriver(location);
    if (!driver) {
      std::cerr << "kavrin-records: this build keeps books in SQLite files only, not at "
                << ShownLocation(location) << '\n';
      return;
    }
    BookFile books(std::move(driver), ShownLocation(location), *AppErrors);
    BookListProc(books);
  });
}

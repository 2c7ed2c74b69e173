/*
 * Describes the program to the runtime and runs it: RunProgram gets the description and the main
 * sequence, which opens the books and shows their list.
 */
#include "records/records_program.h"

#include "files/file_module.h"
#include "records/book_file.h"
#include "records/book_list.h"
#include "records/books_on_disk.h"
#include "records/records_catalogue.h"
#include "records/records_windows.h"
#include "window/program_globals.h"
#include "window/program_shell.h"

rt::Program RecordsProgram() {
  return {.modules = {RecordsModuleRoutine, FileModuleRoutine},
          .threadGlobals = {ProgramThreadGlobals()},
          .windows = RecordsWindows()};
}

void RecordsModuleRoutine(std::int32_t stop) {
  if (stop != 0) return;
  rt::RuntimeInit();
  // The reporter must exist before the main sequence runs, because that dereferences AppErrors
  // without a test.
  AppErrors.emplace();
  ClearThreadGlobals();
}

void RecordsProgramEntry() {
  RunProgram(RecordsProgram(), RecordsSequence);
}

void RecordsSequence() {
  RunProgramSequence([] {
    LoadRecordsCatalogue(*AppErrors);
    const auto path = BooksFilePath();
    // The file object outlives the list window that uses it and is destroyed as this lambda
    // returns.
    BookFile books(BooksDriver(path), path.string(), *AppErrors);
    BookListProc(books);
  });
}

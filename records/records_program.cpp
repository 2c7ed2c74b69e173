#include "records/records_program.h"

#include "files/file_module.h"
#include "records/book_file.h"
#include "records/book_list.h"
#include "records/books_on_disk.h"
#include "records/records_catalogue.h"
#include "records/records_globals.h"
#include "records/records_windows.h"

rt::Program RecordsProgram() {
  return {.modules = {RecordsModuleRoutine, FileModuleRoutine},
          .threadGlobals = {{"AppRequest, AppResponse, AppVcrRequest", ClearThreadGlobals}},
          .windows = RecordsWindows()};
}

void RecordsModuleRoutine(std::int32_t stop) {
  if (stop != 0) return;
  rt::RuntimeInit();
  AppErrors.emplace();
  ClearThreadGlobals();
}

void RecordsProgramEntry() {
  rt::RuntimeStartUp(RecordsProgram(), 0);
  if (rt::CheckRuntimeVersion(261, 2, 0) == 0) {
    rt::ExitProgram(0);
    return;  // reached only when a test observes the ending
  }
  RecordsSequence();
  rt::RuntimeCloseDown();
  rt::ExitProgram(0);
}

void RecordsSequence() {
  rt::EnterMainCode();
  AppErrors->Start();
  LoadRecordsCatalogue(*AppErrors);
  FileUseLog.ERRS = &*AppErrors;
  {
    const auto path = BooksFilePath();
    BookFile books(BooksDriver(path), path.string(), *AppErrors);
    BookListProc(books);
  }
  FileUseLog.ERRS = nullptr;
  AppErrors->Stop();
}

#include "records/book_file.h"

BookFile::BookFile(std::unique_ptr<rt::FileDriver> driver, std::string name,
                   ErrorReporter& reporter)
    : file(reinterpret_cast<char*>(&record), sizeof record, std::move(driver)) {
  BlankBook(record);
  controller.Start(file);
  controller.REPORTER = &reporter;
  controller.NAMETEXT = std::move(name);
  controller.OPENONUSE = 1;
  controller.MAYCREATE = 1;  // the first run makes the file
  // Read and write access, shared with other programs.
  controller.ACCESSMODE = rt::kOpenDenyNone | rt::kOpenReadWrite;
  controller.DeclareOpen();
}

BookFile::~BookFile() {
  controller.Stop();
}

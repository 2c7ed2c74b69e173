#pragma once
// The books data file as the program uses it: the record buffer, the runtime's data file over the
// driver that stores it, and the file controller that opens it (creating it when it is missing)
// and keeps the buffer's snapshots.

#include <memory>
#include <string>

#include "files/file_controller.h"
#include "records/book_record.h"
#include "runtime/data/data_file.h"

class ErrorReporter;

class BookFile {
 public:
  // `name` is the file's name in messages. The file is opened at its first use.
  BookFile(std::unique_ptr<rt::FileDriver> driver, std::string name, ErrorReporter& reporter);
  ~BookFile();
  BookFile(const BookFile&) = delete;
  BookFile& operator=(const BookFile&) = delete;

  BookRecord record = {};  // the record buffer
  rt::DataFile file;
  FileController controller;
};

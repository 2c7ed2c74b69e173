#pragma once
// Comma-separated values as RFC 4180 has them, in UTF-8: one record a line, a field holding a
// comma, a quote or a line break written inside double quotes with its quotes doubled.
//
// Writing gives CRLF line ends. Reading takes CRLF, LF or a lone CR as a line end, skips a UTF-8
// byte-order mark at the start and blank lines, and reads a record at a time from the stream, so
// that a file of any size costs one record's memory. A record that cannot be read whole is handed
// on with the reason, so that the caller can tell the user where and why.

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

// One record as a line of the file, quoted where a field needs it, with its CRLF.
std::string CsvLine(const std::vector<std::string>& fields);

struct CsvRecord {
  std::int64_t line = 0;  // the file's line the record starts on, from 1
  std::vector<std::string> fields;
  std::string fault;  // why the record cannot be taken as read; empty when it can
};

class CsvReader {
 public:
  explicit CsvReader(std::istream& in) : in_(in) {}
  // The next record; false at the end of the file.
  bool Next(CsvRecord& record);

 private:
  // The next byte, or -1 at the end; counts the lines it passes.
  int Take();
  // A line end starting with `c` (CR or LF): takes the LF of a CRLF too.
  bool LineEnd(int c);

  std::istream& in_;
  std::int64_t line_ = 1;
  bool started_ = false;  // the byte-order mark has been looked for
};

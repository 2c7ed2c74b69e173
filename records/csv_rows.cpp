#include "records/csv_rows.h"

#include "runtime/profile/profile_encoding.h"

namespace {

bool NeedsQuotes(std::string_view field) {
  return field.find_first_of(",\"\r\n") != std::string_view::npos;
}

}  // namespace

std::string CsvLine(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    const std::string& field = fields[i];
    if (!NeedsQuotes(field)) {
      line += field;
      continue;
    }
    line += '"';
    for (char c : field) {
      if (c == '"') line += '"';
      line += c;
    }
    line += '"';
  }
  line += "\r\n";
  return line;
}

int CsvReader::Take() {
  const int c = in_.get();
  if (c == std::char_traits<char>::eof()) return -1;
  if (c == '\n') ++line_;
  if (c == '\r' && in_.peek() != '\n') ++line_;  // a lone CR ends a line; a CRLF counts at its LF
  return c;
}

bool CsvReader::LineEnd(int c) {
  if (c == '\r' && in_.peek() == '\n') Take();
  return c == '\r' || c == '\n';
}

bool CsvReader::Next(CsvRecord& record) {
  if (!started_) {
    started_ = true;
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    if (in_.peek() == static_cast<unsigned char>(kMark[0])) {
      char read[3] = {};
      in_.read(read, 3);
      if (std::string_view(read, static_cast<std::size_t>(in_.gcount())) != kMark) {
        // Not a mark after all: read the bytes as the record's (files and strings seek back).
        in_.clear();
        in_.seekg(0);
      }
    }
  }
  // Blank lines hold no record.
  int c = Take();
  while (c == '\r' || c == '\n') {
    LineEnd(c);
    c = Take();
  }
  if (c < 0) return false;

  record = {};
  record.line = line_;
  std::string field;
  bool quoted = false;     // inside a quoted field
  bool wasQuoted = false;  // the field was quoted and its closing quote read
  const auto endField = [&] {
    record.fields.push_back(std::move(field));
    field.clear();
    wasQuoted = false;
  };
  for (;; c = Take()) {
    if (quoted) {
      if (c < 0) {
        record.fault = "a quoted field is not closed before the end of the file";
        endField();
        break;
      }
      if (c == '"') {
        if (in_.peek() == '"') {
          Take();
          field += '"';
        } else {
          quoted = false;
          wasQuoted = true;
        }
      } else {
        field += static_cast<char>(c);
      }
      continue;
    }
    if (c < 0 || LineEnd(c)) {
      endField();
      break;
    }
    if (c == ',') {
      endField();
    } else if (c == '"' && field.empty() && !wasQuoted) {
      quoted = true;
    } else {
      // Text after a closing quote cannot be told from a field gone wrong: the record is read to
      // its end, so that the next one starts where it should. A quote inside an unquoted field
      // (5" disk) is taken as it stands, as many programs write it so.
      if (wasQuoted && record.fault.empty()) record.fault = "there is text after a closing quote";
      field += static_cast<char>(c);
    }
  }
  if (record.fault.empty()) {
    for (const std::string& f : record.fields) {
      if (!rt::IsUtf8(f)) {
        record.fault = "the text is not UTF-8";
        break;
      }
    }
  }
  return true;
}

// Comma-separated values read and written as RFC 4180 has them.

#include "records/csv_rows.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Feeds CSV text held in memory through the reader and compares each record's starting line,
// fields and fault with what is expected, then checks that written lines read back unchanged.
// ReadAll gathers the reader's results into Read values, and both tests work from those. A faulty
// record still comes back with its fields, so a fault is compared beside the data and does not end
// the reading.
struct Read {
  std::int64_t line;
  std::vector<std::string> fields;
  std::string fault;
};

std::vector<Read> ReadAll(const std::string& text) {
  std::istringstream in(text);
  CsvReader reader(in);
  std::vector<Read> read;
  // One record serves every call to Next, so its parts are copied out before the next call can
  // change them.
  for (CsvRecord record; reader.Next(record);) {
    read.push_back({record.line, record.fields, record.fault});
  }
  return read;
}

void ExpectRead(const std::vector<Read>& read, const std::vector<Read>& expected) {
  // A differing count returns from this function here, since the loop indexes both vectors by the
  // size of the first.
  ASSERT_EQ(read.size(), expected.size());
  for (std::size_t i = 0; i < read.size(); ++i) {
    SCOPED_TRACE("record " + std::to_string(i + 1));
    EXPECT_EQ(read[i].line, expected[i].line);
    EXPECT_EQ(read[i].fields, expected[i].fields);
    EXPECT_EQ(read[i].fault, expected[i].fault);
  }
}

TEST(CsvRows, RecordsAreReadWithTheLineTheyStartOn) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<Read> records;
  };
  const std::string kNotClosed = "a quoted field is not closed before the end of the file";
  const std::string kAfterQuote = "there is text after a closing quote";
  const std::string kNotUtf8 = "the text is not UTF-8";
  const Case cases[] = {
      {"plain fields, LF", "a,b\nc,d\n", {{1, {"a", "b"}, ""}, {2, {"c", "d"}, ""}}},
      {"CRLF, and no line end at the end",
       "a,b\r\nc,d",
       {{1, {"a", "b"}, ""}, {2, {"c", "d"}, ""}}},
      {"a lone CR ends a line", "a\rb\r", {{1, {"a"}, ""}, {2, {"b"}, ""}}},
      {"quoted fields with commas and doubled quotes",
       "\"Smith, J.\",\"say \"\"hi\"\"\"\n",
       {{1, {"Smith, J.", "say \"hi\""}, ""}}},
      {"line breaks inside quotes stay; the next record's line counts them",
       "\"one\r\ntwo\nthree\",x\nnext\n",
       {{1, {"one\r\ntwo\nthree", "x"}, ""}, {4, {"next"}, ""}}},
      {"a byte-order mark is skipped",
       "\xEF\xBB\xBFTitle,Author\n",
       {{1, {"Title", "Author"}, ""}}},
      {"empty fields, quoted or not", ",\"\",\n", {{1, {"", "", ""}, ""}}},
      {"blank lines hold no record", "a\n\n\r\nb\n", {{1, {"a"}, ""}, {4, {"b"}, ""}}},
      {"a ragged row is read as it stands",
       "a,b,c\nd\n",
       {{1, {"a", "b", "c"}, ""}, {2, {"d"}, ""}}},
      {"a quote inside an unquoted field is kept", "5\" disk,x\n", {{1, {"5\" disk", "x"}, ""}}},
      {"text after a closing quote: told, and the next record is whole",
       "\"a\"b,c\nd\n",
       {{1, {"ab", "c"}, kAfterQuote}, {2, {"d"}, ""}}},
      {"a quote not closed runs to the end of the file",
       "ok\n\"open,\nmore\n",
       {{1, {"ok"}, ""}, {2, {"open,\nmore\n"}, kNotClosed}}},
      {"bytes that are not UTF-8",
       "caf\xE9,x\nok\n",
       {{1, {"caf\xE9", "x"}, kNotUtf8}, {2, {"ok"}, ""}}},
      {"marked letters in UTF-8",
       "\xC4\x8D\xC4\x87\xC4\x91\n",
       {{1, {"\xC4\x8D\xC4\x87\xC4\x91"}, ""}}},
      {"nothing at all", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRead(ReadAll(c.text), c.records);
  }
}

TEST(CsvRows, WrittenLinesReadBackAsTheirFields) {
  // The third record's last field holds CRLF, LF and a lone CR; each would end a record if written
  // outside quotes.
  const std::vector<std::vector<std::string>> records = {
      {"Title", "Author", "Pages"},
      {"plain", "", "12"},
      {"Smith, J.", "say \"hi\"", "two\r\nlines\nand\rthree"},
      {"\"quoted\"", " spaces ", "\xC5\xA1\xC5\xBE"},
  };
  std::string text;
  // Nothing is put between the lines, because CsvLine ends each with its own CRLF.
  for (const auto& fields : records) text += CsvLine(fields);
  // Only fields that need quotes get them: the comma and the inner quote force them, while e stays
  // bare.
  EXPECT_EQ(CsvLine({"a,b", "c\"d", "e"}), "\"a,b\",\"c\"\"d\",e\r\n");
  EXPECT_EQ(CsvLine({"plain", ""}), "plain,\r\n");
  const std::vector<Read> read = ReadAll(text);
  ASSERT_EQ(read.size(), records.size());
  for (std::size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i].fields, records[i]);
    EXPECT_EQ(read[i].fault, "");
  }
}

}  // namespace

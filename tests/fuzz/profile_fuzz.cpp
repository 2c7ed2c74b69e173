// Profile files through the runtime's calls, on a real file: a file of any bytes, then reads and
// writes of any names and values and a flush. Every write that was not refused reads back as
// written, the file on disk reads back as the calls read it before the flush, and every line of
// the file that no write touched is still there byte for byte, in its order.
//
// Input (read with FuzzedDataProvider): up to eight calls, each a kind (read or write) and its
// section, entry and value; then the file's bytes (none: no file at all).

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "runtime/profile/profile.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/support/temp_folder.h"

namespace {

std::optional<std::string> ReadFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return std::move(bytes).str();
}

// Makes `file` hold `bytes`, or removes it. The runtime keeps files parsed and compares them with
// the disk by their stamps, which a rewrite within one clock tick may leave unchanged; so it is
// first shown the file missing, and then whatever stands there is new to it.
void Place(const std::string& file, const std::optional<std::string>& bytes) {
  std::filesystem::remove(file);
  rt::ProfileFlush();
  rt::ProfileGet("", "", "", file);
  if (bytes) std::ofstream(file, std::ios::binary) << *bytes;
  rt::ProfileFlush();
}

// A file's lines as the runtime splits them: ended by LF, CRLF or CR, counted in bytes, or in
// UTF-16 code units after a UTF-16 byte-order mark. The odd last byte of a UTF-16 file stands
// apart, as the runtime keeps it.
struct Lines {
  std::vector<std::pair<std::string, std::string>> lines;  // text, ending
  std::string oddByte;
};

Lines SplitLines(std::string_view bytes) {
  const bool little = bytes.starts_with("\xFF\xFE");
  const std::size_t unit = little || bytes.starts_with("\xFE\xFF") ? 2 : 1;
  Lines split;
  if (bytes.size() % unit != 0) {
    split.oddByte = bytes.substr(bytes.size() - 1);
    bytes.remove_suffix(1);
  }
  auto unitAt = [&](std::size_t at) -> unsigned {
    if (unit == 1) return static_cast<unsigned char>(bytes[at]);
    const unsigned first = static_cast<unsigned char>(bytes[at]);
    const unsigned second = static_cast<unsigned char>(bytes[at + 1]);
    return little ? first | second << 8 : first << 8 | second;
  };
  std::size_t start = 0;
  for (std::size_t at = 0; at < bytes.size(); at += unit) {
    const unsigned c = unitAt(at);
    if (c != '\n' && c != '\r') continue;
    std::size_t end = at + unit;
    if (c == '\r' && end < bytes.size() && unitAt(end) == '\n') end += unit;
    split.lines.emplace_back(bytes.substr(start, at - start), bytes.substr(at, end - at));
    start = end;
    at = end - unit;
  }
  if (start < bytes.size()) split.lines.emplace_back(bytes.substr(start), "");
  return split;
}

// How many lines of `before` are missing from `after`, where `after` may hold lines between them:
// the lines outside the longest common subsequence. The last line of `before`, when it had no
// ending, may gain one (a line added after it needs it).
std::size_t LinesLost(const Lines& before, const Lines& after) {
  const auto& a = before.lines;
  const auto& b = after.lines;
  auto same = [&](std::size_t i, std::size_t j) {
    return a[i].first == b[j].first &&
           (a[i].second == b[j].second || (i + 1 == a.size() && a[i].second.empty()));
  };
  std::vector<std::size_t> previous(b.size() + 1, 0), row(b.size() + 1, 0);
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (std::size_t j = 0; j < b.size(); ++j) {
      row[j + 1] = same(i, j) ? previous[j] + 1 : std::max(previous[j + 1], row[j]);
    }
    std::swap(previous, row);
  }
  return a.size() - previous[b.size()];
}

struct Call {
  bool write;
  std::string section, entry, value;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const TempFolder folder;
  static const std::string file = folder.Name("fuzz.ini");
  static const std::string copy = folder.Name("copy.ini");

  FuzzedDataProvider input(data, size);
  std::vector<Call> calls(input.ConsumeIntegralInRange<std::size_t>(0, 8));
  for (Call& call : calls) {
    call.write = input.ConsumeBool();
    call.section = input.ConsumeRandomLengthString(40);
    call.entry = input.ConsumeRandomLengthString(40);
    call.value = input.ConsumeRandomLengthString(80);
  }
  std::optional<std::string> original = input.ConsumeRemainingBytesAsString();
  if (original->empty()) original.reset();
  Place(file, original);

  std::set<std::pair<std::string, std::string>> written;
  for (const Call& call : calls) {
    // A fallback that differs from the value, whatever the value is.
    const std::string fallback = call.value + "x";
    if (call.write) {
      if (!rt::ProfilePut(call.section, call.entry, call.value, file)) continue;
      written.emplace(call.section, call.entry);
      Require(rt::ProfileGet(call.section, call.entry, fallback, file) == call.value);
    } else {
      rt::ProfileGet(call.section, call.entry, fallback, file);
    }
  }
  rt::ProfileFlush();

  const std::optional<std::string> saved = ReadFile(file);
  if (written.empty()) {
    Require(saved == original);
    return 0;
  }
  Require(saved.has_value());
  const Lines before = SplitLines(original.value_or(""));
  const Lines after = SplitLines(*saved);
  Require(before.oddByte == after.oddByte);
  Require(LinesLost(before, after) <= written.size());

  // The file on disk, read afresh, answers every call as the runtime's copy in memory does.
  Place(copy, saved);
  for (const Call& call : calls) {
    Require(rt::ProfileGet(call.section, call.entry, "-", copy) ==
            rt::ProfileGet(call.section, call.entry, "-", file));
  }
  return 0;
}

/*
 * Compares texts as plain bytes, with no language and no state but the collation's name. The
 * collation hands out finders and starts that keep their own copy of the text they look for, so
 * each outlives the call that made it.
 */
#include "runtime/core/collation_bytes.h"

#include <algorithm>
#include <string>

namespace rt {
namespace {

// Bytes of a multi-byte UTF-8 character lie outside A to Z, so they pass unchanged and "Č" does
// not match "č".
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

class ByteFinder final : public TextFinder {
 public:
  explicit ByteFinder(std::string_view part) : part_(part) {}

  bool FoundIn(std::string_view text) const override {
    const auto same = [](char a, char b) { return Lower(a) == Lower(b); };
    return std::search(text.begin(), text.end(), part_.begin(), part_.end(), same) != text.end();
  }

 private:
  std::string part_;
};

class ByteStart final : public TextStart {
 public:
  explicit ByteStart(std::string_view start) : start_(start) {}

  // Only as many bytes as the start has are compared: for "abc", "abcd" is cut to "abc" and gives
  // 0, while "ab" sorts before.
  int Place(std::string_view text) const override {
    return text.substr(0, start_.size()).compare(start_);
  }

 private:
  std::string start_;
};

class ByteCollation final : public Collation {
 public:
  const std::string& Name() const override { return name_; }
  const std::string& Language() const override { return language_; }
  int Compare(std::string_view a, std::string_view b) const override { return a.compare(b); }
  std::unique_ptr<TextFinder> Finder(std::string_view part) const override {
    return std::make_unique<ByteFinder>(part);
  }
  std::unique_ptr<TextStart> Start(std::string_view start) const override {
    return std::make_unique<ByteStart>(start);
  }

 private:
  std::string name_ = "bytes";
  std::string language_;  // none
};

}  // namespace

std::unique_ptr<Collation> MakeByteCollation() {
  return std::make_unique<ByteCollation>();
}

}  // namespace rt

// The probes' shared loop: reads one case a line from standard input, makes a fresh file with the
// case's bytes, carries out the case's calls on it through the probe's own profile calls and
// prints what they answered.
//
//   <file bytes> <call> <call> ...
//   call: G,<section>,<entry>,<default>   a read; answers the value
//         P,<section>,<entry>,<value>     a write; answers x01 (done) or x00 (refused or failed)
//
// Every text is written as "x" followed by its bytes in hex, so "x" is an empty text. The answer
// line holds one answer per call and then the file's bytes after the last call; "BAD" answers a
// line that is no case. Texts are UTF-8. Include it after the probe's profile calls.
#pragma once

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace probe {

inline std::string FromHex(const std::string& text, bool& ok) {
  std::string bytes;
  ok = !text.empty() && text[0] == 'x' && text.size() % 2 == 1;
  for (std::size_t i = 1; ok && i + 1 < text.size(); i += 2) {
    bytes.push_back(static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

inline std::string ToHex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text = "x";
  for (unsigned char byte : bytes) text.append({kDigits[byte >> 4], kDigits[byte & 15]});
  return text;
}

// Calls: std::string Fresh(bytes) (a new file with these bytes; answers its name),
// std::string Get(section, entry, fallback, file), bool Put(section, entry, value, file) and
// std::string Bytes(file) (the file's bytes, once every write is on disk; removes the file).
template <class Calls>
int RunProbe(Calls& calls) {
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    std::string word;
    bool ok = static_cast<bool>(in >> word);
    const std::string bytes = FromHex(word, ok);
    std::vector<std::vector<std::string>> steps;
    while (ok && in >> word) {
      std::vector<std::string> parts;
      std::istringstream fields(word);
      for (std::string field; std::getline(fields, field, ',');) parts.push_back(field);
      ok = parts.size() == 4 && (parts[0] == "G" || parts[0] == "P");
      for (std::size_t i = 1; ok && i < 4; ++i) parts[i] = FromHex(parts[i], ok);
      steps.push_back(std::move(parts));
    }
    if (!ok) {
      std::printf("BAD\n");
      std::fflush(stdout);
      continue;
    }
    const std::string file = calls.Fresh(bytes);
    std::string answer;
    for (const auto& step : steps) {
      if (step[0] == "G") {
        answer += ToHex(calls.Get(step[1], step[2], step[3], file));
      } else {
        answer += calls.Put(step[1], step[2], step[3], file) ? "x01" : "x00";
      }
      answer += ' ';
    }
    answer += ToHex(calls.Bytes(file));
    std::printf("%s\n", answer.c_str());
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace probe

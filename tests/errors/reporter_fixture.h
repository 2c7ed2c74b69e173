#pragma once
// Shared by the error reporter's tests: packed tables built from readable rows, and a started
// reporter on the headless display with the process ending observed instead of carried out.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "errors/error_reporter.h"
#include "runtime/core/error_state.h"
#include "runtime/display/display_driver.h"
#include "runtime/display/headless/headless_display.h"
#include "runtime/program/program.h"

struct Row {
  std::uint16_t id;
  std::uint8_t level;
  std::string title;
  std::string message;
};

// The packed form of `rows`; `number` overrides the row count written in front.
inline std::vector<std::uint8_t> Pack(const std::vector<Row>& rows,
                                      std::optional<std::uint16_t> number = {}) {
  const std::uint16_t count = number.value_or(static_cast<std::uint16_t>(rows.size()));
  std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(count & 0xFF),
                                  static_cast<std::uint8_t>(count >> 8)};
  for (const auto& row : rows) {
    bytes.push_back(static_cast<std::uint8_t>(row.id & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(row.id >> 8));
    bytes.push_back(row.level);
    bytes.push_back(static_cast<std::uint8_t>(row.title.size()));
    bytes.insert(bytes.end(), row.title.begin(), row.title.end());
    bytes.push_back(static_cast<std::uint8_t>(row.message.size()));
    bytes.insert(bytes.end(), row.message.begin(), row.message.end());
  }
  return bytes;
}

struct Halt {
  std::int32_t code;
  std::string text;
  friend bool operator==(const Halt&, const Halt&) = default;
};

template <class Reporter = ErrorReporter>
class ReporterFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    auto driver = std::make_unique<rt::display::HeadlessDisplay>();
    display = driver.get();
    rt::display::UseDisplay(std::move(driver));
    rt::SetProcessEnd([this](std::int32_t code, const std::string& text) {
      halts.push_back({code, text});
    });
    rt::ClearRuntimeError();
    reporter.Start();
  }
  void TearDown() override {
    reporter.Stop();
    rt::ResetProcessEnd();
  }

  // Loads a further table; it must outlive the reporter's use of it, so the fixture keeps it.
  void Load(const std::vector<Row>& rows) {
    tables.push_back(Pack(rows));
    reporter.LoadCatalogue(tables.back().data(), static_cast<std::uint16_t>(tables.back().size()));
  }

  rt::display::HeadlessDisplay* display = nullptr;
  std::vector<Halt> halts;
  std::vector<std::vector<std::uint8_t>> tables;
  Reporter reporter;
};

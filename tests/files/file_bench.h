#pragma once
// Shared by the file controller's tests: a controller over a file named "Customers" (in memory,
// unless a test brings a driver of its own), with a started reporter on the headless display and
// the process ending observed instead of carried out. The file is opened on use and declared open
// for the calling thread.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "errors/error_reporter.h"
#include "files/file_controller.h"
#include "files/file_module.h"
#include "runtime/core/error_state.h"
#include "runtime/data/faulty_file_driver.h"
#include "runtime/data/file_operations.h"
#include "runtime/data/memory/in_memory_file_driver.h"
#include "runtime/display/display_driver.h"
#include "runtime/display/headless/headless_display.h"
#include "runtime/program/program.h"

constexpr std::uint8_t kReadWrite = rt::kOpenReadWrite | rt::kOpenDenyNone;
constexpr std::uint8_t kReadOnly = rt::kOpenDenyNone;
inline const std::string kEndNotice = "  Press OK to end this application";

struct Box {
  std::string caption;
  std::string text;
  friend bool operator==(const Box&, const Box&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Box& box) {
    return out << "[" << box.caption << "] " << box.text;
  }
};

class FileBench {
 public:
  static constexpr std::int32_t kSize = 12;

  explicit FileBench(rt::InMemoryFileDriver::Layout layout = {.keys = 2, .blobs = 2},
                     bool declareOpen = true)
      : FileBench(std::make_unique<rt::FaultyFileDriver>(
                      std::make_unique<rt::InMemoryFileDriver>(layout)),
                  declareOpen) {
    faults = static_cast<rt::FaultyFileDriver*>(&file->Driver());
    driver = static_cast<rt::InMemoryFileDriver*>(&faults->Wrapped());
  }
  // Over a driver of the test's choosing; `driver` and `faults` stay null.
  explicit FileBench(std::unique_ptr<rt::FileDriver> fileDriver, bool declareOpen = true) {
    auto headless = std::make_unique<rt::display::HeadlessDisplay>();
    display = headless.get();
    rt::display::UseDisplay(std::move(headless));
    rt::SetProcessEnd([this](std::int32_t, const std::string& text) { halts.push_back(text); });
    rt::ClearRuntimeError();
    reporter.Start();
    FileUseLog.ERRS = &reporter;

    file = std::make_unique<rt::DataFile>(buffer, kSize, std::move(fileDriver));
    controller.Start(*file);
    controller.REPORTER = &reporter;
    // The name as a 256-character field holds it: padded with spaces.
    controller.NAMETEXT = std::string("Customers").append(247, ' ');
    controller.OPENONUSE = 1;
    controller.ACCESSMODE = kReadWrite;
    if (declareOpen) controller.DeclareOpen();
  }
  FileBench(const FileBench&) = delete;
  FileBench& operator=(const FileBench&) = delete;

  ~FileBench() {
    controller.Stop();
    FileModuleRoutine(1);
    FileUseLog.ERRS = nullptr;
    reporter.Stop();
    rt::ResetProcessEnd();
  }

  std::vector<Box> Boxes() const {
    std::vector<Box> boxes;
    for (const auto& box : display->MessageBoxes()) boxes.push_back({box.caption, box.text});
    return boxes;
  }
  void Fill(const std::string& text) {
    std::fill(buffer, buffer + kSize, ' ');
    text.copy(buffer, kSize);
  }
  std::string Buffer() const { return std::string(buffer, kSize); }
  // The calling thread's use record.
  ThreadUseRecord Use() {
    controller.SelectThreadUse();
    return controller.THREADUSES->buffer;
  }

  rt::display::HeadlessDisplay* display = nullptr;
  std::vector<std::string> halts;
  ErrorReporter reporter;
  char buffer[kSize] = {};
  rt::InMemoryFileDriver* driver = nullptr;
  rt::FaultyFileDriver* faults = nullptr;  // wraps `driver`: failures and the calls asked for
  std::unique_ptr<rt::DataFile> file;
  FileController controller;
};

/*
 * Runs a complete insert, change or delete form against an in-memory file and exposes what was
 * stored, asked and logged. A single record buffer ties the parts together: the data file reads
 * and writes it, the form's bindings point into it, and accepted text goes through it before a
 * completion writes the record. SetUp builds the display, window and file; a change or delete test
 * then loads a record with Current, queues input and answers, and calls Run. TearDown checks that
 * the buffer snapshots were released and that the busy cursor was gone before each question.
 */
#pragma once
// A record form for the tests: a window whose entries are bound to the fields of a person record
// in an in-memory data file, a relation handler over that file, and the reporter with the built-in
// catalogue, all on the headless display.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "errors/error_reporter.h"
#include "files/file_controller.h"
#include "runtime/core/error_state.h"
#include "runtime/core/typed_ref.h"
#include "runtime/data/data_file.h"
#include "runtime/data/faulty_file_driver.h"
#include "runtime/data/file_operations.h"
#include "runtime/data/memory/in_memory_file_driver.h"
#include "runtime/display/codes.h"
#include "runtime/display/headless/headless_display.h"
#include "runtime/gui/prepared_window.h"
#include "runtime/gui/properties.h"
#include "runtime/gui/window_calls.h"
#include "window/relation_handler.h"
#include "window/requests.h"
#include "window/toolbar_dispatcher.h"
#include "window/window_controller.h"

namespace record_form_test {

// The person record: NAME and CITY fixed texts, AGE a signed 32-bit number.
constexpr std::int32_t kRecordSize = 24;
// The fields adjoin without gaps: name in bytes 0 to 9, city in 10 to 19, age in 20 to 23, which
// makes up kRecordSize. Moving one means moving those after it.
constexpr std::int32_t kNameAt = 0, kNameSize = 10;
constexpr std::int32_t kCityAt = 10, kCitySize = 10;
constexpr std::int32_t kAgeAt = 20;

// Controls of the form.
enum : std::int32_t { kName = 1, kCity = 2, kAge = 3, kOk = 10, kCancel = 11, kDone = 12 };

struct Person {
  std::string name;
  std::string city;
  std::int32_t age = 0;
  friend bool operator==(const Person&, const Person&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Person& p) {
  return out << "{" << p.name << ", " << p.city << ", " << p.age << "}";
}

inline std::string Trimmed(std::string text) {
  // For an all-blank text the search returns npos, and npos + 1 wraps to 0, so everything is
  // erased. "Ana  " finds index 2 and keeps 3 characters.
  return text.erase(text.find_last_not_of(' ') + 1);
}

// A record's bytes as the person they hold.
inline Person Decode(const std::string& data) {
  std::string bytes = data;
  // Pads a short record with blanks so that the fixed offsets below stay inside the string.
  bytes.resize(kRecordSize, ' ');
  std::int32_t age = 0;
  std::memcpy(&age, bytes.data() + kAgeAt, sizeof age);
  return {Trimmed(bytes.substr(kNameAt, kNameSize)), Trimmed(bytes.substr(kCityAt, kCitySize)),
          age};
}

// Name and city must each fit their 10 bytes: replace overwrites as many bytes as the text has, so
// a longer name would run on into the city. An empty Person gives blanks and age 0.
inline std::string Encode(const Person& p) {
  std::string bytes(kRecordSize, ' ');
  bytes.replace(kNameAt, p.name.size(), p.name);
  bytes.replace(kCityAt, p.city.size(), p.city);
  std::memcpy(bytes.data() + kAgeAt, &p.age, sizeof p.age);
  return bytes;
}

// Reads and writes the form's record in the primary file; what each call was handed is logged.
class PersonRelation : public RelationHandler {
 public:
  std::vector<std::string> calls;
  std::deque<std::uint8_t> cancelAnswers;  // CancelInsert's next answers; 0 once used up

  std::uint8_t CancelInsert() override {
    calls.push_back("CancelInsert");
    // With answers {1}, the first call refuses and the second, finding the queue empty, returns 0
    // and lets the form close.
    if (cancelAnswers.empty()) return 0;
    const std::uint8_t answer = cancelAnswers.front();
    cancelAnswers.pop_front();
    return answer;
  }
  Verdict DeleteRecord(std::int32_t flag) override {
    calls.push_back("DeleteRecord " + std::to_string(flag));
    rt::FileDelete(*FILE->DATAFILE);
    // The error code has to be read straight after the file operation, before another one can
    // replace it.
    return rt::RuntimeErrorCode() == 0 ? VerdictGo : VerdictStop;
  }
  void PrepareRelation() override { calls.push_back("PrepareRelation"); }
  // A record that has gone cannot be written again; any other failure may be retried.
  Verdict UpdateRecord(std::int32_t flag) override {
    // Logged before the write, so failed tries count as well: a failed write followed by a
    // successful retry gives two entries.
    calls.push_back("UpdateRecord " + std::to_string(flag));
    rt::FilePut(*FILE->DATAFILE);
    const std::int32_t code = rt::RuntimeErrorCode();
    if (code == 0) return VerdictGo;
    return code == rt::ErrNoRecord ? VerdictStop : static_cast<Verdict>(1);
  }
};

// The form's settings, as its window procedure sets them after the base Setup.
struct FormSettings {
  // Tests override these with designated initializers, which must follow the declaration order.
  std::uint8_t request = RequestInsert;
  std::uint8_t insertAction = 2;
  std::uint8_t deleteAction = 2;
  std::uint8_t cancelAction = 3;
  std::int32_t historyKey = 0;
  bool toolbar = false;
};

// Binds each entry to a field of the record buffer: an accepted entry's text is assigned to its
// field, and the form shows the buffer again after every completion.
class PersonForm : public WindowController {
 public:
  PersonForm(rt::Window& window, FormSettings settings, char* buffer)
      : window_(window), settings_(settings) {
    // The order matters, as PrepareNewRecord reaches the city as bindings_[1]. The references
    // point into the caller's buffer, which must outlive the form. The age is bound as a number,
    // so accepting "31" stores 31 rather than its characters.
    bindings_ = {{kName, rt::FixedTextRef(buffer + kNameAt, kNameSize)},
                 {kCity, rt::FixedTextRef(buffer + kCityAt, kCitySize)},
                 {kAge, {buffer + kAgeAt, rt::TypeLong, 4}}};
  }

  ToolbarDispatcher* toolbar = nullptr;
  std::int32_t primed = 0;  // PrepareNewRecord calls
  std::function<void()> beforeCompletion;
  std::function<void()> afterCompletion;

  Verdict Setup() override {
    Verdict v = WindowController::Setup();
    if (v != VerdictGo) return v;
    REQUEST = ORIGINALREQUEST = settings_.request;
    INSERTACTION = settings_.insertAction;
    DELETEACTION = settings_.deleteAction;
    CANCELACTION = settings_.cancelAction;
    HISTORYKEY = settings_.historyKey;
    FIRSTFIELD = kName;
    OKCONTROL = kOk;
    BUTTONS->buffer = {kCancel, ResponseCancelled};
    rt::QueueAdd(*BUTTONS);
    BUTTONS->buffer = {kDone, ResponseDone};
    rt::QueueAdd(*BUTTONS);
    if (toolbar != nullptr) AttachToolbar(toolbar);
    // Runs before the window opens, so a delete carried out here, or a failure, returns without
    // the form ever appearing. The settings above must be in place by then, because it acts on
    // them.
    v = PrepareUpdate();
    if (v != VerdictGo) return v;
    rt::OpenWindow(window_);
    OPENED = 1;
    Show();
    ArmAlerts();
    return VerdictGo;
  }
  void PrepareNewRecord() override {
    ++primed;
    // A recognisable default: a stored "Zagreb" shows that the record was primed and its city left
    // untouched.
    std::string city = "Zagreb";
    rt::Assign(bindings_[1].field, rt::FixedTextRef(city.data(), 6));
  }
  Verdict OnAccepted() override {
    for (const auto& b : bindings_) {
      // Buttons have no binding and fall through. The field is assigned before the base class
      // handles the event, so a completion started there finds the new value in the buffer.
      if (b.control != rt::AcceptedControl()) continue;
      std::string text = rt::GetProperty(b.control, rt::PropText).Text();
      rt::Assign(b.field, rt::FixedTextRef(text.data(), static_cast<std::int32_t>(text.size())));
    }
    return WindowController::OnAccepted();
  }
  Verdict OnCompleted() override {
    // This hook runs before the base class writes anything, so a test can alter the file or a
    // related buffer in time. The other hook runs last, after the entries were refreshed, whatever
    // the verdict.
    if (beforeCompletion) beforeCompletion();
    const Verdict v = WindowController::OnCompleted();
    Show();
    if (afterCompletion) afterCompletion();
    return v;
  }

 private:
  struct Binding {
    std::int32_t control;
    rt::TypedRef field;
  };
  // The entries show the record buffer, as the runtime redisplays bound controls.
  void Show() {
    for (const auto& b : bindings_) {
      // Wider than the 10-byte texts, so none is cut; the blanks that fill the rest are trimmed
      // before the entry is set.
      char text[16];
      rt::Assign(rt::RefOf(text), b.field);
      rt::SetProperty(b.control, rt::PropText, 0, Trimmed(std::string(text, sizeof text)));
    }
  }

  rt::Window& window_;
  FormSettings settings_;
  std::vector<Binding> bindings_;
};

// One box as the user saw it.
struct Box {
  std::string caption;
  std::string text;
  rt::display::Image icon;
  std::int32_t buttons;
  std::int32_t defaultButton;
  friend bool operator==(const Box&, const Box&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "{" << b.caption << " | " << b.text << " | " << static_cast<int>(b.icon) << ", "
             << b.buttons << ", " << b.defaultButton << "}";
}

using rt::display::Image;
// Tests compare these boxes as a whole, so any change to the wording, icon, buttons or default
// button makes them fail.
inline const Box kSaveRecord{"Save Record", "Do you want to save the changes to this record?",
                             Image::Question, 70, 64};
inline const Box kChangesLost{"Changes will be lost!", "Are you sure you want to cancel?",
                              Image::Question, 6, 2};
inline const Box kRecordAdded{
    "Record Added", "This record has been added to the file. Do you want to add another record?",
    Image::Question, 6, 2};
inline const Box kDeleteError{"Record Delete Error",
                              "An error was experienced deleting this record. Do you want to try "
                              "to delete it again?",
                              Image::Question, 70, 64};
inline const Box kUpdateError{"Record Update Error",
                              "An error was experienced changing this record. Do you want to try "
                              "to save again?",
                              Image::Question, 70, 64};

class RecordFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto driver = std::make_unique<rt::display::HeadlessDisplay>();
    // The plain pointer is taken before ownership moves to the runtime, and is valid only while
    // this display stays installed.
    display = driver.get();
    rt::display::UseDisplay(std::move(driver));
    rt::WindowDefinition definition{.module = "record-form",
                                    .label = "PERSON",
                                    .caption = "Person",
                                    .width = 200,
                                    .height = 100};
    definition.controls = {
        {.number = kName, .type = rt::CtlEntry, .required = true},
        {.number = kCity, .type = rt::CtlEntry},
        {.number = kAge, .type = rt::CtlEntry},
        {.number = kOk, .type = rt::CtlButton, .text = "&OK"},
        {.number = kCancel, .type = rt::CtlButton, .text = "&Cancel"},
        {.number = kDone, .type = rt::CtlButton, .text = "&Done"},
    };
    rt::AddWindowDefinition(definition);
    window = rt::LoadWindow("record-form", "PERSON");
    ASSERT_NE(window, nullptr);
    std::memcpy(buffer, Encode({}).data(), kRecordSize);

    reporter.Start();
    auto memory = std::make_unique<rt::InMemoryFileDriver>(rt::InMemoryFileDriver::Layout{});
    driver_ = memory.get();
    auto wrapped = std::make_unique<rt::FaultyFileDriver>(std::move(memory));
    // The data file owns the wrapper and the wrapper owns the memory driver. Both plain pointers
    // therefore last as long as file: one injects failures, the other reaches the stored records
    // directly.
    faults_ = wrapped.get();
    file = std::make_unique<rt::DataFile>(buffer, kRecordSize, std::move(wrapped));
    people.Start(*file);
    people.REPORTER = &reporter;
    people.NAMETEXT = "people";
    people.OPENONUSE = 1;
    people.ACCESSMODE = rt::kOpenReadWrite | rt::kOpenDenyWrite;
    people.DeclareOpen();
    relation.FILE = &people;
  }
  void TearDown() override {
    ExpectCursorRestoredBeforeEveryBox();
    // Every snapshot the form took has been restored or discarded.
    if (form) {
      // Checked before Stop, while the controller is still running; form is null if a test never
      // created one.
      EXPECT_EQ(rt::QueueCount(*people.BUFFERSAVES), 0);
    }
    people.Stop();
    reporter.Stop();
  }

  // Seeds a record and loads it into the buffer as the current record, as a change or delete form
  // finds it.
  void Current(const Person& p) {
    // Seeds the memory driver directly, so a fault set for the file is not used up here. Reading
    // back by position is what fills the buffer and makes the record current.
    const std::string position = driver_->Seed({Encode(p), {}});
    ASSERT_EQ(people.EnsureOpen(UseNoTracking), VerdictGo);
    rt::FileReget(*file, position);
    ASSERT_EQ(rt::RuntimeErrorCode(), 0);
  }

  std::int32_t Run(FormSettings settings, ToolbarDispatcher* toolbar = nullptr,
                   std::int32_t* navigation = nullptr) {
    // The form is kept after Execute returns so that tests can inspect its fields. Toolbar and
    // navigation must be set before Execute, since Setup attaches the toolbar.
    form = std::make_unique<PersonForm>(*window, settings, buffer);
    form->ERRORS = &reporter;
    form->PRIMARY = &relation;
    form->toolbar = toolbar;
    form->VCRREQUEST = navigation;
    return form->Execute();
  }

  std::vector<Person> Stored() const {
    // This local list hides the file controller of the same name.
    std::vector<Person> people;
    for (const auto& r : driver_->Records()) people.push_back(Decode(r.data));
    return people;
  }
  Person InBuffer() const { return Decode(std::string(buffer, kRecordSize)); }

  std::vector<Box> Shown() const {
    std::vector<Box> boxes;
    for (const auto& b : display->MessageBoxes()) {
      boxes.push_back({b.caption, b.text, b.icon, b.buttons, b.defaultButton});
    }
    return boxes;
  }
  std::vector<std::string> Captions() const {
    std::vector<std::string> captions;
    for (const auto& b : display->MessageBoxes()) captions.push_back(b.caption);
    return captions;
  }
  std::size_t Count(const std::string& call) const {
    // Matches the whole entry, flag included: "UpdateRecord 0" does not count "UpdateRecord 1".
    return static_cast<std::size_t>(std::count(relation.calls.begin(), relation.calls.end(), call));
  }

  // No question may be asked under the busy cursor.
  void ExpectCursorRestoredBeforeEveryBox() const {
    bool busy = false;
    for (const auto& line : display->Log()) {
      if (line == "cursor wait") busy = true;
      if (line == "cursor arrow") busy = false;
      // A match at position 0 means the log line starts with "box ". The check after the loop also
      // requires the session to end with the arrow cursor.
      if (line.rfind("box ", 0) == 0) {
        EXPECT_FALSE(busy) << line;
      }
    }
    EXPECT_FALSE(busy);
  }

  rt::display::HeadlessDisplay* display = nullptr;
  std::unique_ptr<rt::Window> window;
  ErrorReporter reporter;
  char buffer[kRecordSize] = {};
  rt::InMemoryFileDriver* driver_ = nullptr;
  rt::FaultyFileDriver* faults_ = nullptr;  // wraps driver_
  std::unique_ptr<rt::DataFile> file;
  FileController people;
  PersonRelation relation;
  // Declared last so that it is destroyed first, while the window, buffer, file and relation it
  // refers to still exist.
  std::unique_ptr<PersonForm> form;
};

}  // namespace record_form_test

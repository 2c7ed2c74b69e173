// Field history: capture at completion and recall into the focused control.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/display/codes.h"
#include "runtime/gui/properties.h"
#include "window/requests.h"
#include "window_fixture.h"

namespace window_test {
namespace {

// The size is passed because the character arrays in these tests have no terminating zero, so
// reading them as C strings would run past their ends.
std::string Text(const char* bytes, std::size_t size) {
  return std::string(bytes, size);
}

class FieldHistoryTest : public WindowTest {
 protected:
  // Creates the queue only on the first call, so a test that adds nothing runs with HISTORY null.
  // The references point at the test's own arrays, which must outlive every capture, recall and
  // Execute that uses them.
  void Add(rt::TypedRef value, rt::TypedRef copy, std::int32_t control) {
    if (!controller->HISTORY) controller->HISTORY = rt::QueueNew<HistoryRecord>();
    controller->HISTORY->buffer = {value, copy, control, 0};
    rt::QueueAdd(*controller->HISTORY);
  }
};

TEST_F(FieldHistoryTest, CaptureCopiesEachVariableOnceInARowPaddedOrCut) {
  char name[4] = {'A', 'n', 'n', 'a'};
  char city[6] = {'R', 'o', 'm', 'a', ' ', ' '};
  // The seventh byte holds the terminator; the reference below covers 6, so the 4-byte "Anna" is
  // padded with two blanks. The 6-byte city has to fit shortCopy's 2 bytes and is cut to "Ro".
  char longCopy[7] = "xxxxxx";  // 6 bytes used
  char shortCopy[2] = {'x', 'x'};
  char repeatCopy[4] = {'o', 'l', 'd', '!'};
  char laterCopy[4] = {'o', 'l', 'd', '!'};
  Add(rt::RefOf(name), rt::FixedTextRef(longCopy, 6), kName);
  Add(rt::RefOf(name), rt::RefOf(repeatCopy), kName);  // same variable in a row: skipped
  Add(rt::RefOf(city), rt::RefOf(shortCopy), kCity);
  Add(rt::RefOf(name), rt::RefOf(laterCopy), kList);  // same variable, not in a row: copied
  controller->CaptureHistory();
  EXPECT_EQ(Text(longCopy, 6), "Anna  ");
  EXPECT_EQ(Text(repeatCopy, 4), "old!");
  EXPECT_EQ(Text(shortCopy, 2), "Ro");
  EXPECT_EQ(Text(laterCopy, 4), "Anna");
}

TEST_F(FieldHistoryTest, WithoutAHistoryNothingHappens) {
  controller->CaptureHistory();
  controller->RecallField(kName);
  // Arms the key although there is nothing to recall, so the press below tests the key's path as
  // well as the direct calls above. A recall would have added kName to the redraws.
  controller->afterOpen = [](TestController& c) { c.HISTORYKEY = 300; };
  display->Focus(kName).Key(300);
  controller->Execute();
  EXPECT_EQ(display->Redraws(), std::vector<std::int32_t>{0});  // the opening refresh only
}

TEST_F(FieldHistoryTest, RecallConvertsTheCopyToTheVariablesTypeAndUsesTheFirstRecord) {
  std::int32_t amount = 0;
  // The number is read from " 42.9kg " past the leading blank, the "kg" is ignored, and the 32-bit
  // target drops the fraction, giving 42.
  char amountCopy[8] = {' ', '4', '2', '.', '9', 'k', 'g', ' '};
  double other = 0;
  char otherCopy[3] = {'7', ' ', ' '};
  Add(rt::RefOf(amount), rt::RefOf(amountCopy), kName);
  Add(rt::RefOf(other), rt::RefOf(otherCopy), kName);  // same control, later: not used
  controller->RecallField(kName);
  EXPECT_EQ(amount, 42);
  EXPECT_EQ(other, 0);
  EXPECT_EQ(Text(amountCopy, 8), " 42.9kg ");  // the copy is not changed
  controller->RecallField(kCity);              // no record: nothing, no error shown
  EXPECT_EQ(amount, 42);
}

TEST_F(FieldHistoryTest, TheHistoryKeyRecallsInTheControlItArmed) {
  char name[5] = {'n', 'e', 'w', ' ', ' '};
  char copy[5] = {'o', 'l', 'd', ' ', ' '};
  char city[4] = {'c', 'i', 't', 'y'};
  char cityCopy[4] = {'C', 'O', 'P', 'Y'};
  Add(rt::RefOf(name), rt::RefOf(copy), kName);
  Add(rt::RefOf(city), rt::RefOf(cityCopy), kCity);
  std::vector<std::int64_t> armed;
  controller->afterOpen = [](TestController& c) { c.HISTORYKEY = 300; };
  controller->onControl = [&armed](TestController&) {
    // The press of the list serves as a probe from inside the running loop, once the alerts are
    // armed. kOk has no history record, so its slot reads 0.
    if (rt::CurrentControl() == kList) {
      for (std::int32_t control : {kName, kCity, kOk}) {
        armed.push_back(rt::GetProperty(control, rt::PropAlertKey, 255).Number());
      }
    }
    return VerdictGo;
  };
  // A key that is not the history key raises no alert; the history key recalls.
  display->Press(kList).Focus(kName).Key(301).Key(300);
  controller->Execute();
  EXPECT_EQ(armed, (std::vector<std::int64_t>{300, 300, 0}));
  EXPECT_EQ(Text(name, 5), "old  ");
  // The city has a record too, but the focus was on the name, so its copy must stay unused.
  EXPECT_EQ(Text(city, 4), "city");
  EXPECT_EQ(display->Redraws(), (std::vector<std::int32_t>{0, kName}));
}

TEST_F(FieldHistoryTest, CompletionCapturesBeforeAnythingElse) {
  char name[3] = {'a', 'b', 'c'};
  // Starts blank, so "abc" can only come from the capture made when OK completes the form.
  char copy[3] = {' ', ' ', ' '};
  Add(rt::RefOf(name), rt::RefOf(copy), kName);
  controller->afterOpen = [](TestController& c) { c.OKCONTROL = kOk; };
  display->Press(kOk);
  controller->Execute();
  EXPECT_EQ(Text(copy, 3), "abc");
  EXPECT_EQ(controller->HISTORY, nullptr);  // disposed by Teardown; the copies remain
}

}  // namespace
}  // namespace window_test

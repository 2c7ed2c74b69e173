// What the window framework relies on in the runtime's queues.

#include <gtest/gtest.h>

#include <vector>

#include "runtime/core/error_state.h"
#include "runtime/data/queue.h"
#include "window/queue_walk.h"

namespace {

// Pins down how a queue's buffer, pointer and error state behave under walks, keyed and positional
// reads, puts, adds and disposal. Make builds the queues, and everything then passes through the
// queue's one buffer: a caller sets the key there, a successful read replaces it with the record
// found, and a put or add takes the record from it.
struct Entry {
  std::int32_t KEY = {};
  std::int32_t TAG = {};
};

std::unique_ptr<rt::Queue<Entry>> Make(std::vector<Entry> entries) {
  auto q = rt::QueueNew<Entry>();
  for (const Entry& e : entries) {
    // QueueAdd takes its record from the buffer, so the buffer is filled first.
    q->buffer = e;
    rt::QueueAdd(*q);
  }
  return q;
}

TEST(QueueSemanticsTest, AWalkHasEachRecordInTheBufferAndSurvivesReadsOfTheQueue) {
  auto q = Make({{1, 10}, {2, 20}, {3, 30}});
  std::vector<std::int32_t> tags;
  WalkQueue(q.get(), [&](Entry& e) {
    tags.push_back(e.TAG);
    q->buffer.KEY = 3;  // a handler reading the queue moves its buffer and pointer
    rt::QueueGetByKey(*q, rt::By(&Entry::KEY));
  });
  EXPECT_EQ(tags, (std::vector<std::int32_t>{10, 20, 30}));
  WalkQueue(static_cast<rt::Queue<Entry>*>(nullptr), [](Entry&) { FAIL(); });
}

TEST(QueueSemanticsTest, AWalkEndsWhenTheVisitAnswersTrue) {
  auto q = Make({{1, 10}, {2, 20}, {3, 30}});
  std::vector<std::int32_t> tags;
  WalkQueue(q.get(), [&](Entry& e) {
    tags.push_back(e.TAG);
    return e.KEY == 2;
  });
  EXPECT_EQ(tags, (std::vector<std::int32_t>{10, 20}));
}

TEST(QueueSemanticsTest, AKeyedReadFindsTheFirstEqualRecordInQueueOrder) {
  auto q = Make({{5, 1}, {7, 2}, {5, 3}});
  q->buffer.KEY = 5;
  rt::QueueGetByKey(*q, rt::By(&Entry::KEY));
  EXPECT_EQ(q->buffer.TAG, 1);
  EXPECT_EQ(rt::QueuePointer(*q), 1);
  rt::QueueSort(*q, rt::By(&Entry::KEY));  // sorted: a binary search, still the first
  // TAG 0 matches no record, so the 1 expected below can only come from the read.
  q->buffer = {5, 0};
  rt::QueueGetByKey(*q, rt::By(&Entry::KEY));
  EXPECT_EQ(q->buffer.TAG, 1);
}

TEST(QueueSemanticsTest, AFailedReadSetsTheErrorAndKeepsTheBuffer) {
  auto q = Make({{1, 10}});
  q->buffer = {9, 99};
  rt::QueueGetByKey(*q, rt::By(&Entry::KEY));
  EXPECT_NE(rt::RuntimeErrorCode(), 0);
  EXPECT_EQ(q->buffer.TAG, 99);
  rt::QueueGetAt(*q, 1);
  EXPECT_EQ(rt::RuntimeErrorCode(), 0);
  // Position 2 lies past the single record; the buffer keeps TAG 10 from the read at 1.
  rt::QueueGetAt(*q, 2);
  EXPECT_NE(rt::RuntimeErrorCode(), 0);
  EXPECT_EQ(q->buffer.TAG, 10);
}

TEST(QueueSemanticsTest, PutWritesTheRecordReadLastAndAddLeavesItCurrent) {
  auto q = Make({{1, 10}, {2, 20}});
  EXPECT_EQ(q->buffer.TAG, 20);  // the record added last stays in the buffer
  rt::QueueGetAt(*q, 1);
  q->buffer.TAG = 11;
  rt::QueuePut(*q);
  // Reading record 2 replaces the buffer, so the 11 seen afterwards must come from the queue
  // itself.
  rt::QueueGetAt(*q, 2);
  rt::QueueGetAt(*q, 1);
  EXPECT_EQ(q->buffer.TAG, 11);
  EXPECT_EQ(rt::QueueCount(*q), 2);
}

TEST(QueueSemanticsTest, DisposingANullQueueDoesNothing) {
  std::unique_ptr<rt::Queue<Entry>> none;
  rt::QueueDispose(none);
  EXPECT_EQ(none, nullptr);
  auto q = Make({{1, 1}});
  rt::QueueDispose(q);
  EXPECT_EQ(q, nullptr);
}

}  // namespace

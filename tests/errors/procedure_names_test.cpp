/*
 * Tests the reporter's record of entered procedures, kept for all threads in the one queue
 * PROCNAMES. TrackProcedure adds a name when its second argument is 0 and removes the calling
 * thread's latest when it is 1; CurrentProcedure gives the calling thread's latest. Worker
 * supplies lasting threads, so that several jobs can run under one thread number.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "reporter_fixture.h"
#include "runtime/core/threads.h"

namespace {

// A thread of its own that runs one job at a time; Run returns when the job is done, so the
// reporter is never used by two threads at once.
class Worker {
 public:
  Worker() : thread_([this] { Loop(); }) {}
  ~Worker() {
    // An empty function tells Loop to return. Jobs run in order of arrival, so it takes effect
    // only after the earlier ones.
    Post({});
    thread_.join();
  }

  template <class Job>
  auto Run(Job job) {
    std::packaged_task<decltype(job())()> task(std::move(job));
    auto result = task.get_future();
    // std::function needs a copyable callable and packaged_task cannot be copied, so the lambda
    // refers to it; Run waits in get, which also rethrows what the job threw.
    Post([&task] { task(); });
    return result.get();
  }

 private:
  void Post(std::function<void()> job) {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
    }
    ready_.notify_one();
  }
  void Loop() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return !jobs_.empty(); });
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      if (!job) return;
      job();
    }
  }

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> jobs_;
  // Declared last, so the mutex, condition and queue exist before the thread starts to use them.
  std::thread thread_;
};

using ProcedureNamesTest = ReporterFixture<>;

TEST_F(ProcedureNamesTest, EachThreadSeesAndRemovesOnlyItsOwnNames) {
  Worker a, b;
  auto on = [](Worker& worker, auto job) { return worker.Run(job); };
  auto enter = [this](const char* name) {
    return [this, name] { reporter.TrackProcedure(name, 0); };
  };
  auto leave = [this] { reporter.TrackProcedure("", 1); };
  auto current = [this] { return reporter.CurrentProcedure(); };

  // With equal numbers the two workers would share their names and the checks below would prove
  // nothing.
  EXPECT_NE(on(a, [] { return rt::ThreadNumber(); }), on(b, [] { return rt::ThreadNumber(); }));

  on(a, enter("P1"));
  on(b, enter("Q1"));
  on(a, enter("P2"));
  EXPECT_EQ(on(a, current), "P2");
  EXPECT_EQ(on(b, current), "Q1");
  EXPECT_EQ(current(), "");  // this thread has entered nothing

  // A leaving call on a thread with no names deletes nothing of the others'.
  leave();
  EXPECT_EQ(rt::QueueCount(*reporter.PROCNAMES), 3);

  // The queue holds P1, Q1, P2; the latest of a is P2, so P1 and Q1 remain in that order.
  on(a, leave);
  EXPECT_EQ(on(a, current), "P1");
  EXPECT_EQ(on(b, current), "Q1");
  ASSERT_EQ(rt::QueueCount(*reporter.PROCNAMES), 2);
  rt::QueueGetAt(*reporter.PROCNAMES, 1);
  EXPECT_EQ(reporter.PROCNAMES->buffer.NAME, "P1");
  rt::QueueGetAt(*reporter.PROCNAMES, 2);
  EXPECT_EQ(reporter.PROCNAMES->buffer.NAME, "Q1");

  on(b, leave);
  on(a, leave);
  EXPECT_EQ(rt::QueueCount(*reporter.PROCNAMES), 0);
  on(a, leave);
  EXPECT_EQ(on(a, current), "");
}

TEST_F(ProcedureNamesTest, NamesAreStoredWithoutTrailingSpaces) {
  reporter.TrackProcedure("MainWindow   ", 0);
  EXPECT_EQ(reporter.CurrentProcedure(), "MainWindow");
  reporter.TrackProcedure("  Inner", 0);
  EXPECT_EQ(reporter.CurrentProcedure(), "  Inner");
}

TEST_F(ProcedureNamesTest, ABlankNameIsStoredEmptyAndBlocksLeaving) {
  reporter.TrackProcedure("Outer", 0);
  // CurrentProcedure gives an empty text both for this name and for a thread without names; a
  // leaving call then deletes nothing, so Outer stays too.
  reporter.TrackProcedure("    ", 0);
  EXPECT_EQ(reporter.CurrentProcedure(), "");
  reporter.TrackProcedure("", 1);
  EXPECT_EQ(rt::QueueCount(*reporter.PROCNAMES), 2);
}

TEST_F(ProcedureNamesTest, FileNameLosesTrailingSpacesAndIsCutToTheField) {
  reporter.SetFileName("orders.dat   ");
  EXPECT_EQ(reporter.FILENAME, "orders.dat");
  reporter.SetFileName(std::string(300, 'f'));
  EXPECT_EQ(reporter.FILENAME, std::string(254, 'f'));
}

}  // namespace

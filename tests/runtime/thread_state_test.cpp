// The runtime's per-thread state (the error state, a transaction frame) over threads that start
// and end while others run: each starts clear, and one that ends harms neither the state of the
// others nor what they hold on the heap.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "runtime/core/error_state.h"
#include "runtime/data/transaction.h"

namespace {

TEST(ThreadState, EachThreadStartsClearAndOneThatEndsLeavesTheOthersWhole) {
  rt::SetRuntimeError(rt::ErrNoRecord, "the main thread's own");
  constexpr int kRounds = 40;
  constexpr int kThreads = 8;
  std::atomic<int> faults{0};
  for (int round = 0; round < kRounds; ++round) {
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&faults, t] {
        if (rt::RuntimeErrorCode() != rt::ErrNone || rt::TransactionOpen()) ++faults;
        const std::string own = std::string(200, static_cast<char>('a' + t));
        rt::SetFileError("E" + own, own);
        // Heap blocks made while other threads end: a write into freed memory lands in them.
        std::vector<std::string> held;
        for (int i = 0; i < 100 * (t + 1); ++i) held.push_back(own + std::to_string(i));
        for (int i = 0; i < 100 * (t + 1); ++i) {
          if (held[static_cast<std::size_t>(i)] != own + std::to_string(i)) ++faults;
        }
        if (rt::FileErrorText() != own || rt::FileErrorCode() != "E" + own) ++faults;
      });
    }
    for (auto& thread : threads) thread.join();
  }
  EXPECT_EQ(faults, 0);
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNoRecord);
  EXPECT_EQ(rt::RuntimeErrorText(), "the main thread's own");
}

}  // namespace

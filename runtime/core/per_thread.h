#pragma once
// State of which every thread has a copy of its own, as a thread_local object would be, for types
// whose destructor does something. The MinGW toolchain frees a thread's thread_local storage
// before it runs the destructors of the objects kept there, which then write into freed memory as
// the thread ends and corrupt the heap. So each thread's copy lives in a table of the process,
// found again through a thread_local pointer, which has nothing to destroy. A thread that ends
// leaves its copy in the table; the next thread given the same id starts it afresh.

#include <map>
#include <mutex>
#include <thread>

namespace rt {

// This thread's copy of T, made and value-initialised; ThisThreads asks for it once a thread.
template <typename T>
[[gnu::noinline]] T* MakeThisThreads() {
  struct Table {
    std::mutex lock;
    std::map<std::thread::id, T> copies;
  };
  // Never destroyed, so that a thread still running as the process ends finds it whole.
  static Table* const table = new Table;
  const std::lock_guard held(table->lock);
  T& copy = table->copies[std::this_thread::get_id()];
  copy = T{};
  return &copy;
}

// This thread's copy of T (one per type), value-initialised at the thread's first call. Inline,
// as some runtime calls ask for it at every call.
template <typename T>
T& ThisThreads() {
  thread_local T* mine = nullptr;
  if (mine == nullptr) [[unlikely]]
    mine = MakeThisThreads<T>();
  return *mine;
}

}  // namespace rt

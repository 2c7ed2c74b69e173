#pragma once
// A driver's sessions, each a connection and what it reads: one that every thread shares, or, for
// a per-thread file, one for each thread, made at the thread's first call.

#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace rt {

template <class Session>
class DriverSessions {
 public:
  explicit DriverSessions(bool perThread)
      : shared_(perThread ? nullptr : std::make_unique<Session>()) {}

  // This thread's session (or the shared one), made if there is none yet.
  Session& Current() const {
    if (shared_) return *shared_;
    const std::lock_guard held(lock_);
    auto& session = perThread_[std::this_thread::get_id()];
    if (!session) session = std::make_unique<Session>();
    return *session;
  }
  // This thread's session (or the shared one) if there is one.
  Session* Existing() const {
    if (shared_) return shared_.get();
    const std::lock_guard held(lock_);
    const auto found = perThread_.find(std::this_thread::get_id());
    return found == perThread_.end() ? nullptr : found->second.get();
  }

 private:
  std::unique_ptr<Session> shared_;
  mutable std::mutex lock_;
  mutable std::map<std::thread::id, std::unique_ptr<Session>> perThread_;
};

}  // namespace rt

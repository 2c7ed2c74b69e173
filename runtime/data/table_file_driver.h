#pragma once
// What the drivers that keep a data file as a table on an SQL engine (SQLite, PostgreSQL) do
// alike: the layout and its columns, a session (connection) per file or per thread, positions,
// the reading order, state values, and the checks before a write. Each `Session` has the fields
// `mode`, `orderKey`, `current` (the current record's rowid, 0 = none), `asRead` (its columns as
// read), `readFrom` (the place Next goes on from) and `stateValues`; the driver says whether its
// connection is open, how its scan lets go of what it read ahead, and how a record is read again.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/core/error_state.h"
#include "runtime/data/driver_sessions.h"
#include "runtime/data/file_driver.h"
#include "runtime/data/record_columns.h"
#include "runtime/data/record_layout.h"
#include "runtime/data/record_position.h"
#include "runtime/data/stored_values.h"

namespace rt {

// The whole number a driver command's value spells ("Recover=5"); none for any other text.
std::optional<std::int64_t> CommandNumber(std::string_view text);

// How an engine tells column names apart: SQLite's ignoring ASCII letter case, a server's quoted
// names byte for byte.
enum class ColumnNames { CaseBlind, Exact };

// What a layout lacks for a table driver beyond what every driver needs: no column may take the
// name of the record number's, "rowid".
std::string TableLayoutProblem(const RecordLayout& layout, ColumnNames names);

template <class Session>
class TableFileDriver : public FileDriver {
 public:
  std::int32_t KeyCount() const final { return static_cast<std::int32_t>(layout_.keys.size()); }
  std::int32_t BlobCount() const final { return static_cast<std::int32_t>(layout_.blobs.size()); }
  bool Threaded() const final { return threaded_; }
  std::string Position(std::int32_t key) const final {
    const auto& session = Current();
    if (session.current == 0 || key < 0 || key > KeyCount()) return {};
    return PositionText(key, session.current);
  }
  FileStatus Set(std::int32_t key) final {
    if (!Connected(Current())) return {.code = ErrNotOpen};
    return SetOrderKey(key);
  }
  std::int32_t OrderKey() const final { return Current().orderKey; }
  FileStatus SetOrderKey(std::int32_t key) final {
    if (key < 0 || key > KeyCount()) return {.code = ErrNoRecord};
    auto& session = Current();
    Park(session);
    session.orderKey = key;
    session.readFrom.reset();
    return {};
  }
  Value StateValue(std::int32_t property) const final {
    const auto& values = Current().stateValues;
    const auto found = values.find(property);
    return found == values.end() ? Value{} : found->second;
  }

 protected:
  // What a Put writes over the current record: which columns `changed`, and the record's columns
  // as they stand once written.
  struct Rewrite {
    std::vector<bool> changed;
    std::vector<StoredValue> written;
    bool any = false;  // some column changed
  };

  TableFileDriver(RecordLayout layout, bool threaded, ColumnNames names)
      : layout_(std::move(layout)),
        threaded_(threaded),
        layoutProblem_(TableLayoutProblem(layout_, names)),
        columns_(layout_),
        sessions_(threaded) {}
  ~TableFileDriver() override = default;

  // Whether the session's connection is open.
  virtual bool Connected(const Session& session) const = 0;
  // Lets go of what the session's scan read or holds; its next Next reads on from its place.
  virtual void Park(Session& session) const = 0;
  // The current record's values as read, read again when they are not known; empty when the
  // record is gone.
  virtual FileStatus RecordAsRead(Session& session) const = 0;

  Session& Current() const { return sessions_.Current(); }
  Session* Existing() const { return sessions_.Existing(); }
  const KeyLayout* KeyOf(std::int32_t key) const {
    if (key < 1 || key > KeyCount()) return nullptr;
    return &layout_.keys[static_cast<std::size_t>(key - 1)];
  }
  // ErrNotOpen or ErrAccessDenied when the file cannot be written now.
  FileStatus Writable(const Session& session) const {
    if (!Connected(session)) return {.code = ErrNotOpen};
    if ((session.mode & kOpenWriteBits) == 0) return {.code = ErrAccessDenied};
    return {};
  }
  // Before a Put or Delete: the file open for writing, and a current record whose values as read
  // are known (ErrNoRecord when there is none or it is gone).
  FileStatus ReadyToRewrite(Session& session) const {
    auto status = Writable(session);
    if (status.code != ErrNone) return status;
    if (session.current == 0) return {.code = ErrNoRecord};
    Park(session);
    status = RecordAsRead(session);
    if (status.code != ErrNone) return status;
    return session.asRead.empty() ? FileStatus{.code = ErrNoRecord} : FileStatus{};
  }
  // Before a Put of `record`: ReadyToRewrite, and what the Put writes.
  FileStatus ReadyToPut(Session& session, const StoredRecord& record, Rewrite& rewrite) const {
    const auto status = ReadyToRewrite(session);
    if (status.code != ErrNone) return status;
    rewrite.written = session.asRead;
    columns_.FindChanges(session.asRead, record, rewrite.changed, rewrite.written);
    rewrite.any =
        std::find(rewrite.changed.begin(), rewrite.changed.end(), true) != rewrite.changed.end();
    return {};
  }

  RecordLayout layout_;
  const bool threaded_;
  const std::string layoutProblem_;
  const RecordColumns columns_;  // of layout_

 private:
  DriverSessions<Session> sessions_;
};

}  // namespace rt

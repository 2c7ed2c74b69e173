/*
 * Talks to a PostgreSQL server through libpq: it opens a session, sends SQL as it stands or as
 * prepared statements with parameters, and turns the outcomes into FileStatus. Values go out
 * through Parameters, numbers as characters and texts and blobs as bytes; Run asks for binary
 * results, which Result decodes by each column's type. Open must succeed before SQL is sent, and
 * Close drops the session together with the record of its prepared statements. A failure takes its
 * runtime code from the server's SQLSTATE, or from a state chosen here when the server gave none.
 */
#include "runtime/data/postgres/pg_connection.h"

#include <libpq-fe.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

#include "runtime/core/error_state.h"

namespace rt::postgres {
namespace {

// The server's type numbers (pg_type.oid) that a result's columns are read by.
constexpr Oid kBool = 16;
constexpr Oid kBytea = 17;
constexpr Oid kInt8 = 20;
constexpr Oid kInt2 = 21;
constexpr Oid kInt4 = 23;
constexpr Oid kOid = 26;
constexpr Oid kFloat4 = 700;
constexpr Oid kFloat8 = 701;

// Binary results are in network byte order.
std::uint64_t BigEndian(const char* bytes, int size) {
  std::uint64_t value = 0;
  // The cast to unsigned char keeps a byte of 0x80 or more from being sign-extended over the bytes
  // already gathered: 0x01 0x80 gives 384.
  for (int i = 0; i < size; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
  return value;
}

// Moves the number's sign bit up to bit 63, then shifts back arithmetically so that it fills the
// upper bits. With size 2, 0xFFFE is shifted by 48 each way and gives -2. The size must be 1 to 8,
// as a shift by 64 is undefined.
std::int64_t SignedOf(std::uint64_t bits, int size) {
  const auto shift = 64 - 8 * size;
  return static_cast<std::int64_t>(bits << shift) >> shift;
}

// libpq's messages end in a line break and may run over several lines: the first line, trimmed.
std::string FirstLine(const char* message) {
  std::string text = message != nullptr ? message : "";
  // Without a line break find answers npos, and substr then keeps the whole text.
  text = text.substr(0, text.find('\n'));
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.pop_back();
  return text;
}

// Spells NaN and the infinities as PostgreSQL reads them. Other values get to_chars' shortest form
// that reads back as the same double, at most 24 characters, so the buffer of 32 suffices and the
// error code needs no look.
std::string RealText(double real) {
  if (std::isnan(real)) return "NaN";
  if (std::isinf(real)) return real > 0 ? "Infinity" : "-Infinity";
  std::array<char, 32> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), real).ptr;
  return {digits.data(), end};
}

// The codes of the runtime that a server's SQLSTATE stands for.
std::int32_t CodeOf(std::string_view state, Locks locks) {
  if (state == "42P01") return ErrFileNotFound;
  // The server gives one state for a lock it could not get, whatever was being locked; only the
  // caller knows whether that was a record or the whole file.
  if (state == "55P03") return locks == Locks::Record ? ErrRecordHeld : ErrAccessDenied;
  // Serialization failures, deadlocks, cancelled statements, read-only transactions, missing
  // privileges and refused logins (class 28) all count as access denied.
  if (state == "40001" || state == "40P01" || state == "57014" || state == "25006" ||
      state == "42501" || state.substr(0, 2) == "28") {
    return ErrAccessDenied;
  }
  return ErrDriver;
}

FileStatus Failure(std::int32_t code, std::string state, std::string text) {
  return {.code = code, .driverCode = std::move(state), .driverText = std::move(text)};
}

// The connection options a location names, through libpq's own reading of it: every keyword it
// sets, with its value.
struct Options {
  std::vector<std::pair<std::string, std::string>> set;
  bool read = false;

  // A keyword that is not set and one set to an empty value both answer an empty string.
  std::string Of(std::string_view keyword) const {
    for (const auto& [name, value] : set) {
      if (name == keyword) return value;
    }
    return {};
  }
};
Options ReadOptions(const std::string& location) {
  Options options;
  char* error = nullptr;
  PQconninfoOption* parsed = PQconninfoParse(location.c_str(), &error);
  // The message is dropped, as `read` staying false tells the caller enough; after a successful
  // parse the pointer is still null and freeing it does nothing.
  PQfreemem(error);
  if (parsed == nullptr) return options;
  options.read = true;
  for (auto* option = parsed; option->keyword != nullptr; ++option) {
    // libpq lists every keyword it knows, with a null value for those the location leaves out.
    if (option->val != nullptr) options.set.emplace_back(option->keyword, option->val);
  }
  PQconninfoFree(parsed);
  return options;
}

// A value as a key=value connection string takes it: in single quotes, \ and ' escaped.
std::string QuotedValue(std::string_view value) {
  std::string quoted = "'";
  for (const char c : value) {
    if (c == '\\' || c == '\'') quoted += '\\';
    quoted += c;
  }
  return quoted + "'";
}

}  // namespace

// For failures that come without a state from the server: XX000, PostgreSQL's internal error,
// fills the place.
FileStatus DriverFailure(std::string text) {
  return Failure(ErrDriver, "XX000", std::move(text));
}

std::string Shown(const std::string& location) {
  const auto options = ReadOptions(location);
  if (!options.read) {
    // Not a connection string libpq reads: shown only when it can hold no password.
    const bool mayHoldOne =
        location.find("password") != std::string::npos || location.find('@') != std::string::npos;
    return mayHoldOne ? std::string("postgresql://...") : location;
  }
  const auto user = options.Of("user");
  const auto host = options.Of("host");
  const auto port = options.Of("port");
  const auto dbname = options.Of("dbname");
  std::string shown = "postgresql://";
  if (!user.empty()) shown += user + "@";
  shown += host.find('/') != std::string::npos ? "[" + host + "]" : host;
  if (!port.empty()) shown += ":" + port;
  if (!dbname.empty()) shown += "/" + dbname;
  return shown;
}

// Answers nothing when the location cannot be read or sets no password, so a result means that one
// was removed. The rest is always written in key=value form, even when the location was a URI:
// "host=db password=x" becomes "host='db'".
std::optional<std::string> WithoutPassword(const std::string& location) {
  const auto options = ReadOptions(location);
  if (!options.read || options.Of("password").empty()) return std::nullopt;
  std::string rest;
  for (const auto& [keyword, value] : options.set) {
    if (keyword == "password") continue;
    rest += (rest.empty() ? "" : " ") + keyword + "=" + QuotedValue(value);
  }
  return rest;
}

void Parameters::Clear() {
  // The entries stay in bytes_ for Next to hand out again; only the first used_ of them count as
  // parameters.
  used_ = 0;
}

Parameters::Bytes& Parameters::Next() {
  if (used_ == bytes_.size()) bytes_.emplace_back();
  auto& bytes = bytes_[used_++];
  // A reused entry still carries the flags of its former value. Its text is also old, so each kind
  // of value must set it.
  bytes.null = false;
  bytes.binary = false;
  return bytes;
}

// Parameters are numbered by the order of these calls: the first added is $1. The bytes are
// copied, so the view need not outlive the call.
void Parameters::Add(const ValueView& value) {
  auto& bytes = Next();
  switch (value.kind) {
    case StoredKind::Null:
      bytes.null = true;
      bytes.text.clear();
      return;
    case StoredKind::Integer:
      bytes.text = std::to_string(value.integer);
      return;
    case StoredKind::Real:
      bytes.text = RealText(value.real);
      return;
    case StoredKind::Text:
    case StoredKind::Blob:
      // A text travels as its bytes too: the server checks them (and refuses a NUL) itself.
      bytes.binary = true;
      bytes.text.assign(value.bytes);
      return;
  }
}

void Parameters::Add(std::int64_t number) {
  Add(ValueView{.kind = StoredKind::Integer, .integer = number});
}

void Parameters::Add(const FieldValue& value) {
  if (const auto* whole = std::get_if<std::int64_t>(&value)) return Add(*whole);
  if (const auto* real = std::get_if<double>(&value)) {
    return Add(ValueView{.kind = StoredKind::Real, .real = *real});
  }
  Add(ValueView{.kind = StoredKind::Text, .bytes = std::get<std::string>(value)});
}

void Parameters::AddBlob(std::string_view bytes) {
  Add(ValueView{.kind = StoredKind::Blob, .bytes = bytes});
}

void Result::Clearer::operator()(pg_result* result) const {
  PQclear(result);
}

Result::Result() = default;
Result::~Result() = default;
Result::Result(Result&&) noexcept = default;
Result& Result::operator=(Result&&) noexcept = default;

int Result::Rows() const {
  return result_ ? PQntuples(result_.get()) : 0;
}

// The view of a text or blob points into the result's own memory, so it must not be used after the
// Result is destroyed or assigned anew.
ValueView Result::View(int row, int column) const {
  auto* result = result_.get();
  if (PQgetisnull(result, row, column) != 0) return {};
  const char* bytes = PQgetvalue(result, row, column);
  const int size = PQgetlength(result, row, column);
  switch (PQftype(result, column)) {
    case kBool:
      return {.kind = StoredKind::Integer, .integer = size == 1 && bytes[0] != 0 ? 1 : 0};
    case kInt2:
    case kInt4:
    case kInt8:
      // One case serves all three widths, as the size the server sent (2, 4 or 8 bytes) says where
      // the sign bit is.
      return {.kind = StoredKind::Integer, .integer = SignedOf(BigEndian(bytes, size), size)};
    case kOid:
      // An oid is unsigned, so it is not sign-extended: 0xFFFFFFFF reads as 4294967295, not -1.
      return {.kind = StoredKind::Integer,
              .integer = static_cast<std::int64_t>(BigEndian(bytes, size))};
    case kFloat4: {
      const auto bits = static_cast<std::uint32_t>(BigEndian(bytes, size));
      float real = 0;
      // Copies the bit pattern into the float; a cast would convert the integer's numeric value
      // instead.
      std::memcpy(&real, &bits, sizeof real);
      return {.kind = StoredKind::Real, .real = real};
    }
    case kFloat8: {
      const auto bits = BigEndian(bytes, size);
      double real = 0;
      std::memcpy(&real, &bits, sizeof real);
      return {.kind = StoredKind::Real, .real = real};
    }
    case kBytea:
      return {.kind = StoredKind::Blob, .bytes = {bytes, static_cast<std::size_t>(size)}};
    default:
      // Any other type's binary form is passed on as if it were characters. That holds for text
      // and names, but a numeric or a timestamp must be cast in the SQL to be readable here.
      return {.kind = StoredKind::Text, .bytes = {bytes, static_cast<std::size_t>(size)}};
  }
}

// NULL and columns of other kinds read as 0, and so as false in Boolean; a caller that must tell
// them apart uses View.
std::int64_t Result::Integer(int row, int column) const {
  const auto value = View(row, column);
  return value.kind == StoredKind::Integer ? value.integer : 0;
}

bool Result::Boolean(int row, int column) const {
  return Integer(row, column) != 0;
}

// Copies the bytes, so the string outlives the result. Numbers are not spelt out here, as View
// leaves their bytes unset.
std::string Result::Text(int row, int column) const {
  return std::string(View(row, column).bytes);
}

void Connection::Finisher::operator()(pg_conn* connection) const {
  PQfinish(connection);
}

Connection::Connection() = default;
Connection::~Connection() = default;

FileStatus Connection::Open(const std::string& location) {
  Close();
  // A connection string's own settings come after these and override them. Texts travel as the
  // runtime holds them, in UTF-8, whatever the client's environment says.
  const std::array<const char*, 5> keywords{"connect_timeout", "fallback_application_name",
                                            "client_encoding", "dbname", nullptr};
  const std::array<const char*, 5> values{"10", "kavrin", "UTF8", location.c_str(), nullptr};
  // The final 1 lets libpq expand dbname as a whole connection string; with 0 the location would
  // be taken for a mere database name.
  connection_.reset(PQconnectdbParams(keywords.data(), values.data(), 1));
  // Kept before the checks below, because Unreached pings this location and may show it.
  location_ = location;
  if (!connection_) return DriverFailure("no memory for a connection");
  if (PQstatus(connection_.get()) != CONNECTION_OK) {
    // Must come before the reset, as Unreached reads the message, host and port from the failed
    // connection.
    auto status = Unreached();
    connection_.reset();
    return status;
  }
  // The server's notices ("already exists, skipping") are not the program's output.
  PQsetNoticeProcessor(
      connection_.get(), [](void*, const char*) {}, nullptr);
  return {};
}

// Tells why a connection failed by pinging the same location, which needs no valid login. A server
// that answers the ping after refusing the connection is reported as refusing the login, the
// default case. The ping has its own ten-second timeout, so a silent server makes Open wait again.
FileStatus Connection::Unreached() const {
  auto* connection = connection_.get();
  const auto message = FirstLine(PQerrorMessage(connection));
  const std::string host = PQhost(connection) != nullptr ? PQhost(connection) : "";
  const std::string port = PQport(connection) != nullptr ? PQport(connection) : "";
  const auto where = "the server at " + (host.empty() ? Shown(location_) : host + ":" + port);
  const std::array<const char*, 3> keywords{"connect_timeout", "dbname", nullptr};
  const std::array<const char*, 3> values{"10", location_.c_str(), nullptr};
  switch (PQpingParams(keywords.data(), values.data(), 1)) {
    case PQPING_NO_RESPONSE:
      return Failure(ErrDriver, "08001", where + " does not answer (" + message + ")");
    case PQPING_REJECT:
      return Failure(ErrAccessDenied, "57P03",
                     where + " takes no connections now (" + message + ")");
    case PQPING_NO_ATTEMPT:
      return Failure(ErrDriver, "08000", "the connection string cannot be read (" + message + ")");
    default:
      return Failure(ErrAccessDenied, "28000", where + " refused the login (" + message + ")");
  }
}

void Connection::Close() {
  // Prepared statements live only as long as their session. Were the names kept, Run would ask a
  // new session for statements it never prepared.
  prepared_.clear();
  connection_.reset();
}

// A failed transaction still counts as open, since it must be rolled back, and so does a command
// in progress. A lost or closed connection has an unknown status and answers false.
bool Connection::InTransaction() const {
  const auto status = PQtransactionStatus(connection_.get());
  return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

bool Connection::TransactionFailed() const {
  return PQtransactionStatus(connection_.get()) == PQTRANS_INERROR;
}

// The answer includes the surrounding double quotes, with inner ones doubled: a"b becomes "a""b".
// An empty answer therefore means that libpq could not quote the name, for instance for bytes
// invalid in the connection's encoding.
std::string Connection::Quote(std::string_view identifier) const {
  char* quoted = PQescapeIdentifier(connection_.get(), identifier.data(), identifier.size());
  if (quoted == nullptr) return {};
  std::string text = quoted;
  PQfreemem(quoted);
  return text;
}

FileStatus Connection::StatusOf(const pg_result* result, Locks locks) const {
  const auto status = PQresultStatus(result);
  if (result != nullptr && (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)) return {};
  // Tested before the SQLSTATE, so a broken connection is reported as lost whatever error the
  // result carries.
  if (result == nullptr || PQstatus(connection_.get()) != CONNECTION_OK) {
    return Failure(ErrDriver, "08006",
                   "the connection to the server was lost (" +
                       FirstLine(PQerrorMessage(connection_.get())) + ")");
  }
  const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
  const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
  // Errors raised by libpq itself carry no SQLSTATE, and then take XX000, which CodeOf turns into
  // ErrDriver.
  const std::string code = state != nullptr ? state : "XX000";
  std::string text = primary != nullptr ? primary : FirstLine(PQresultErrorMessage(result));
  return Failure(CodeOf(code, locks), code, std::move(text));
}

// Sends the text without parameters, so it may hold several statements separated by semicolons;
// the status is that of the last one run. Any rows are discarded.
FileStatus Connection::Execute(const std::string& sql, Locks locks) {
  const std::unique_ptr<pg_result, Result::Clearer> result(PQexec(connection_.get(), sql.c_str()));
  return StatusOf(result.get(), locks);
}

// Prepares each distinct SQL text once per session and reuses it by name, so values belong in
// parameters: writing them into the text would add a statement for each value. When preparing
// fails, `result` keeps what it held before, so the status must be checked first.
FileStatus Connection::Run(const std::string& sql, const Parameters& parameters, Result& result,
                           Locks locks) {
  auto* connection = connection_.get();
  auto found = prepared_.find(sql);
  if (found == prepared_.end()) {
    // Entries are only added until Close empties the map, so its size gives a fresh name: k1, then
    // k2. A failed prepare adds none, and its name is used again.
    const auto name = "k" + std::to_string(prepared_.size() + 1);
    const std::unique_ptr<pg_result, Result::Clearer> made(
        PQprepare(connection, name.c_str(), sql.c_str(), 0, nullptr));
    if (auto status = StatusOf(made.get(), Locks::File); status.code != ErrNone) return status;
    found = prepared_.emplace(sql, name).first;
  }
  const auto count = static_cast<std::size_t>(parameters.used_);
  std::vector<const char*> values(count);
  std::vector<int> lengths(count);
  std::vector<int> formats(count);
  for (std::size_t i = 0; i < count; ++i) {
    const auto& bytes = parameters.bytes_[i];
    // A null pointer is how libpq takes an SQL NULL; an empty text keeps a real pointer and so
    // stays distinct. The pointers lead into `parameters`, which must stay unchanged during the
    // call.
    values[i] = bytes.null ? nullptr : bytes.text.c_str();
    lengths[i] = static_cast<int>(bytes.text.size());
    formats[i] = bytes.binary ? 1 : 0;
  }
  // The last argument asks for all columns in binary, the form that View decodes.
  result.result_.reset(PQexecPrepared(connection, found->second.c_str(), static_cast<int>(count),
                                      values.data(), lengths.data(), formats.data(), 1));
  return StatusOf(result.result_.get(), locks);
}

// libpq gives the count as digits, "3" for three rows, and an empty string for commands that have
// none; from_chars then leaves the count at 0.
std::int64_t Connection::Changes(const Result& result) {
  const char* changed = PQcmdTuples(result.result_.get());
  std::int64_t count = 0;
  std::from_chars(changed, changed + std::strlen(changed), count);
  return count;
}

}  // namespace rt::postgres

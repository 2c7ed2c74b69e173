/*
 * Moves records between the program's buffer and the form the driver stores. The constructor asks
 * the driver for its key and blob counts and sizes both lists from them. Load and Clear then fill
 * the buffer and blobs, and Contents copies them out into the one scratch record, so its result
 * lasts only until that record is next written.
 */
#include "runtime/data/data_file.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace rt {
namespace {

// Files and keys take their identities from one counter, so no two share one in a run.
std::int32_t NextIdentity() {
  static std::atomic<std::uint32_t> last{0};
  // Skips 0 should the counter ever wrap: 0 means "no key" to PropOrderKey.
  std::uint32_t identity;
  do {
    identity = ++last;
  } while (identity == 0);
  return static_cast<std::int32_t>(identity);
}

}  // namespace

// The blobs are counted through driver_, which must stay declared before blobs_: the parameter is
// already empty by then.
DataFile::DataFile(char* buffer, std::int32_t size, std::unique_ptr<FileDriver> driver)
    : buffer_(buffer),
      size_(size),
      driver_(std::move(driver)),
      identity_(NextIdentity()),
      blobs_(static_cast<std::size_t>(std::max(driver_->BlobCount(), 0))) {
  const auto keys = std::max(driver_->KeyCount(), 0);
  keys_.reserve(static_cast<std::size_t>(keys));
  for (std::int32_t number = 1; number <= keys; ++number) {
    keys_.emplace_back(*this, number, NextIdentity());
  }
}

FileKey* DataFile::KeyWithIdentity(std::int32_t identity) {
  const auto found = std::find_if(keys_.begin(), keys_.end(), [identity](const FileKey& key) {
    return key.Identity() == identity;
  });
  return found == keys_.end() ? nullptr : &*found;
}

void DataFile::Load(const StoredRecord& record) {
  const auto size = static_cast<std::size_t>(size_);
  const auto copied = std::min(record.data.size(), size);
  // A longer record is cut; 6 stored bytes in a buffer of 10 leave 4 spaces.
  std::copy_n(record.data.begin(), copied, buffer_);
  std::fill(buffer_ + copied, buffer_ + size, ' ');
  for (std::size_t i = 0; i < blobs_.size(); ++i) {
    blobs_[i] = i < record.blobs.size() ? record.blobs[i] : std::string{};
  }
}

const StoredRecord& DataFile::Contents() {
  scratch_.data.assign(buffer_, static_cast<std::size_t>(size_));
  scratch_.blobs.resize(blobs_.size());
  std::copy(blobs_.begin(), blobs_.end(), scratch_.blobs.begin());
  return scratch_;
}

void DataFile::Clear() {
  // An empty record copies nothing, so the fill covers the whole buffer.
  Load({});
}

}  // namespace rt

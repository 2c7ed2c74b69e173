#include "tests/support/driver_cases.h"

#include <gtest/gtest.h>

#include <random>

#include "runtime/data/memory/in_memory_file_driver.h"
#include "runtime/data/sqlite/sqlite_file_driver.h"

namespace driver_cases {

ScratchFolder::ScratchFolder() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string("kavrin-") + test->test_suite_name() + "-" + test->name() + "-" +
                     std::to_string(std::random_device{}());
  for (auto& c : name) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '-') c = '_';
  }
  folder_ = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

Backend InMemoryBackend() {
  return {"InMemory",
          [](const ScratchFolder&, const rt::RecordLayout& layout, Start start,
             std::shared_ptr<const rt::Collation> collation) {
            return std::make_unique<rt::InMemoryFileDriver>(rt::InMemoryFileDriver::Layout{
                .keys = static_cast<std::int32_t>(layout.keys.size()),
                .blobs = static_cast<std::int32_t>(layout.blobs.size()),
                .exists = start != Start::Missing,
                .keysValid = start != Start::KeysToBuild,
                .record = layout,
                .collation = std::move(collation)});
          },
          [](const ScratchFolder&, const rt::RecordLayout&, const rt::FileDriver& first) {
            return std::unique_ptr<rt::FileDriver>(
                dynamic_cast<const rt::InMemoryFileDriver&>(first).OtherConnection());
          }};
}

Backend SqliteBackend() {
  return {"Sqlite",
          [](const ScratchFolder& folder, const rt::RecordLayout& layout, Start start,
             std::shared_ptr<const rt::Collation> collation) {
            const auto path = folder.Path("items.db").string();
            // A file still open elsewhere (Windows keeps it then) is used as it stands.
            std::error_code open;
            std::filesystem::remove(path, open);
            if (start != Start::Missing) {
              // A file made by an earlier layout that had no keys lacks their indexes.
              auto made = layout;
              if (start == Start::KeysToBuild) made.keys.clear();
              EXPECT_EQ(rt::SqliteFileDriver(path, made, false, collation).Create().code, 0);
            }
            return std::make_unique<rt::SqliteFileDriver>(path, layout, false, collation);
          },
          [](const ScratchFolder& folder, const rt::RecordLayout& layout, const rt::FileDriver&) {
            return std::make_unique<rt::SqliteFileDriver>(folder.Path("items.db").string(), layout);
          }};
}

}  // namespace driver_cases

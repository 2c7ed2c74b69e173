#pragma once
// What the driver tests share: a record layout with every kind of field, the drivers to run the
// same cases over, and a scratch folder for the files a test makes.

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/collation.h"
#include "runtime/core/typed_ref.h"
#include "runtime/data/file_driver.h"
#include "runtime/data/record_layout.h"

namespace driver_cases {

// The record buffer the layout below describes.
#pragma pack(push, 1)
struct Item {
  char NAME[10];
  std::int32_t COUNT;
  double PRICE;
  char CODE[6];  // zero-terminated
  std::uint8_t FLAG;
};
#pragma pack(pop)

inline rt::RecordLayout ItemLayout() {
  return {
      .table = "items",
      .fields = {{"Name", rt::TypeString, 0, 10},
                 {"Count", rt::TypeLong, 10, 4},
                 {"Price", rt::TypeReal, 14, 8},
                 {"Code", rt::TypeCString, 22, 6},
                 {"Flag", rt::TypeByte, 28, 1}},
      .keys = {{.name = "ByName", .fields = {0}},
               {.name = "ByCountName", .fields = {1, 0}, .unique = true}},
      .blobs = {"Note"},
  };
}

inline Item MakeItem(const char* name, std::int32_t count, double price = 0,
                     const char* code = "") {
  Item item;
  std::memset(&item, ' ', sizeof item);
  std::memcpy(item.NAME, name, std::min<std::size_t>(std::strlen(name), sizeof item.NAME));
  item.COUNT = count;
  item.PRICE = price;
  std::memset(item.CODE, 0, sizeof item.CODE);
  std::memcpy(item.CODE, code, std::min<std::size_t>(std::strlen(code), sizeof item.CODE - 1));
  item.FLAG = 1;
  return item;
}

// A folder of the test's own under the system's temporary folder, emptied when made and removed
// when the test ends.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  std::filesystem::path Path(const std::string& name) const { return folder_ / name; }

 private:
  std::filesystem::path folder_;
};

// The state a driver's file starts in.
enum class Start { Ready, Missing, KeysToBuild };

// A driver over a file in `folder`, in the given state, laid out by `layout` (its collated keys
// ordered by `collation`, the user's when null); and another connection to the file that `first`
// (which `make` gave) is over, as another program opens it.
struct Backend {
  const char* name;
  std::function<std::unique_ptr<rt::FileDriver>(const ScratchFolder& folder,
                                                const rt::RecordLayout& layout, Start start,
                                                std::shared_ptr<const rt::Collation> collation)>
      make;
  std::function<std::unique_ptr<rt::FileDriver>(
      const ScratchFolder& folder, const rt::RecordLayout& layout, const rt::FileDriver& first)>
      another;
};

Backend InMemoryBackend();
Backend SqliteBackend();
// The drivers over database servers that this build has: postgres_backend.cpp (over the server
// whose connection string is in the file $KAVRIN_TEST_POSTGRES names) or no_server_backends.cpp.
std::vector<Backend> ServerBackends();
// Every driver the build has: the in-memory, the SQLite and the server ones.
std::vector<Backend> EveryBackend();

}  // namespace driver_cases

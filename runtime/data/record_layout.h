#pragma once
// A record layout: how a data file's record buffer divides into typed fields, which fields make up
// each key, and the names of the record's blobs. Drivers that store records as typed values (a
// database table) read it; it says nothing of how any one driver stores them.

#include <cstdint>
#include <string>
#include <vector>

namespace rt {

struct FieldLayout {
  std::string name;
  std::int32_t type;  // rt::TypeCode of runtime/core/typed_ref.h
  std::int32_t offset;
  std::int32_t size;
};

struct KeyLayout {
  std::string name;
  std::vector<std::int32_t> fields;  // indexes into RecordLayout::fields, most significant first
  bool unique = false;
  // Texts compare as the user's language sorts them (rt::Collation), not by their bytes.
  bool collated = false;
};

struct RecordLayout {
  std::string table;
  std::vector<FieldLayout> fields;
  std::vector<KeyLayout> keys;  // key number k is keys[k - 1]
  std::vector<std::string> blobs;
  // The name an engine knows the collated keys' order by; a driver that registers its collation
  // with its engine sets it.
  std::string collation;
};

}  // namespace rt

#pragma once
// Positions as the runtime's drivers write them: in record order a record's number ("7"), by key
// k the key's number, a colon and the record's number ("2:7"), so that a position is re-read only
// by the order it was taken in.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

std::string PositionText(std::int32_t key, std::int64_t record);
// The record number of a position taken by key `key` (0 = record order); none when the text is
// not one.
std::optional<std::int64_t> PositionRecord(std::int32_t key, std::string_view position);

}  // namespace rt

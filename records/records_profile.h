#pragma once
// The records program's profile, beside kavrin's in the configuration folder: where its books are
// and how its windows were left.

inline constexpr const char* kRecordsProfile = "kavrin-records.INI";

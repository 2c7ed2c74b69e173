#pragma once
// The dates a book record holds: YYYY-MM-DD, a day that exists in the Gregorian calendar.

#include <string_view>

bool IsCalendarDate(std::string_view text);

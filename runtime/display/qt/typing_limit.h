#pragma once
// The text limit of entries and texts: Qt's own maximum length counts UTF-16 units, but a field
// holds bytes of UTF-8. A control compares its text after each of the user's edits with the text
// before it; what the edit inserted beyond the limit goes again, cut where it would split a
// character, so that typing, pastes, drops and input methods are held alike.

#include <QString>

#include <cstdint>
#include <optional>

namespace rt::display {

// The part of `after` (in UTF-16 units, [from, to)) that an edit of `before` inserted and that
// does not fit in `limit` bytes; nullopt when all of it fits or there is no limit (0).
struct Excess {
  qsizetype from = 0;
  qsizetype to = 0;
};
std::optional<Excess> ExcessOfEdit(const QString& before, const QString& after, std::int32_t limit);

}  // namespace rt::display

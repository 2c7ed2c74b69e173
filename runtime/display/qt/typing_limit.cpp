#include "runtime/display/qt/typing_limit.h"

#include <QByteArray>

#include <algorithm>
#include <string_view>

#include "runtime/display/display_driver.h"

namespace rt::display {

std::optional<Excess> ExcessOfEdit(const QString& before, const QString& after,
                                   std::int32_t limit) {
  if (limit <= 0) return std::nullopt;
  const QByteArray whole = after.toUtf8();
  if (whole.size() <= limit) return std::nullopt;
  // The edit replaced the middle of `before` with the middle of `after`: what lies between their
  // common start and their common end.
  const qsizetype shorter = std::min(before.size(), after.size());
  qsizetype start = 0;
  while (start < shorter && before[start] == after[start]) ++start;
  qsizetype end = 0;
  while (end < shorter - start &&
         before[before.size() - 1 - end] == after[after.size() - 1 - end]) {
    ++end;
  }
  // A surrogate pair is one character: never start or end the insertion inside one.
  if (start > 0 && after[start - 1].isHighSurrogate()) --start;
  if (end > 0 && after[after.size() - end].isLowSurrogate()) --end;
  const QByteArray inserted = after.mid(start, after.size() - end - start).toUtf8();
  const std::int32_t kept = static_cast<std::int32_t>(whole.size() - inserted.size());
  const std::string_view fits =
      FitTyped(std::string_view(inserted.constData(), inserted.size()), std::max(0, limit - kept));
  const qsizetype fitLength =
      QString::fromUtf8(fits.data(), static_cast<qsizetype>(fits.size())).size();
  return Excess{start + fitLength, after.size() - end};
}

}  // namespace rt::display

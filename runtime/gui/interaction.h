#pragma once
// Message boxes, the cursor and the beep.

#include <cstdint>
#include <string>

namespace rt {

// Standard images are named by 4-byte texts: 0xFF, 0x01, then the image's 16-bit code,
// little-endian. The same text names an icon for a message box and, for SetCursor, a cursor.
enum StandardImage : std::uint16_t {
  ImageQuestion = 0x7F03,  // as a cursor: the wait cursor
  ImageExclamation = 0x7F04,
};
std::string StandardImageText(StandardImage image);

inline const std::string IconQuestion = StandardImageText(ImageQuestion);
inline const std::string IconExclamation = StandardImageText(ImageExclamation);
inline const std::string CursorWait = StandardImageText(ImageQuestion);

// Modal; answers the button pressed (ButtonOk, ButtonYes, ButtonNo, ButtonCancel), 0 when the box
// was closed without one.
std::int32_t ShowMessageBox(const std::string& text, const std::string& caption,
                            const std::string& icon, std::int32_t buttons,
                            std::int32_t defaultButton);
void Beep(std::int32_t frequency, std::int32_t duration);
// Sets the application cursor; an empty text restores the normal one.
void SetCursor(const std::string& cursor = {});

}  // namespace rt

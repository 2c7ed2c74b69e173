#pragma once
// The runtime's texts are UTF-8; the system's wide-character calls take UTF-16.

#include <string>

namespace rt::display {

// Bytes that are not UTF-8 come out as the replacement character.
std::wstring Widen(const std::string& text);
// Lone surrogates come out as the replacement character.
std::string Narrow(const std::wstring& text);

}  // namespace rt::display

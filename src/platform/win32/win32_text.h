// Conversions between the core's UTF-8 texts and the wide texts of Win32.
#pragma once

#include <string>

namespace drellion {

// `text` (UTF-16) as UTF-8.
std::string Utf8FromWide(const std::wstring& text);

// `text` (UTF-8) as UTF-16.
std::wstring WideFromUtf8(const std::string& text);

}  // namespace drellion

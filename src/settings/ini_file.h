// INI text with private-profile lookup rules: sections and keys without regard to case,
// inner spaces of a key significant, spaces around "=" and at the ends of a value not.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "files/messages.h"

namespace drellion {

// Longest value a read returns, like a 2048-byte profile buffer with its terminating zero.
constexpr std::size_t MaxIniValueLength = 2047;

// The value of `key` in `section` of INI text, or nothing when the section or key is missing.
std::optional<std::string> FindIniValue(std::string_view text, std::string_view section, std::string_view key);

// A decimal integer, or a hexadecimal one written with "0x"; nothing for any other text.
std::optional<int> ParseIniInteger(std::string_view text);

// `text` with `key` of `section` set to `value`: an existing key is replaced where it stands,
// a new key goes to the end of its section, a missing section is appended. Line ends follow
// the text's own (CR LF when it has none).
std::string SetIniValue(std::string_view text, std::string_view section, std::string_view key, std::string_view value);

// Raised when an INI file cannot be written; the message is "Unable to write to <path>".
class IniWriteError : public SaverError {
public:
    explicit IniWriteError(const std::filesystem::path& path);
};

// Settings and text files are small: a longer one is read as missing (its defaults apply).
inline constexpr std::size_t MaxIniFileBytes = 1024 * 1024;

// The text of an INI file, without a UTF-8 byte-order mark; empty when the file is missing,
// not a regular file or longer than MaxIniFileBytes.
std::string ReadIniText(const std::filesystem::path& path);

// One INI file on disk, read whole for a batch of reads and written back atomically.
class IniFile {
public:
    // Reads the file at `path`; a missing or unreadable file reads as empty.
    explicit IniFile(std::filesystem::path path);

    // The value of `key` in `section`, or `fallback` when the section or key is missing.
    std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback) const;
    // The integer value of `key`, or `fallback` when it is missing or not a number.
    int ReadInteger(std::string_view section, std::string_view key, int fallback) const;
    // The flag value of `key`: true when its integer is not zero; `fallback` when unreadable.
    bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;

    // Sets `key` and writes the whole file through a temporary file and a rename, so that a
    // failed write never leaves half a file. Throws IniWriteError.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);

private:
    std::filesystem::path path_;
    std::string text_;
};

}  // namespace drellion

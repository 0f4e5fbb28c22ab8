// Reading and writing INI text the way the Windows profile functions do.
#include "settings/ini_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <vector>

#include "files/file_io.h"

namespace drellion {
namespace {

// One physical line of INI text and where it sits.
struct IniLine {
    std::size_t Begin;  // offset of the first character
    std::size_t End;    // offset just past the line's content (before CR LF / LF)
    std::size_t Next;   // offset of the next line
};

// Splits text into lines, accepting LF, CR LF and a lone CR.
std::vector<IniLine> SplitLines(std::string_view text) {
    std::vector<IniLine> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find_first_of("\r\n", begin);
        if (end == std::string_view::npos) {
            lines.push_back({begin, text.size(), text.size()});
            break;
        }
        std::size_t next = end + 1;
        if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
        lines.push_back({begin, end, next});
        begin = next;
    }
    return lines;
}

// True for the blanks the profile functions trim: space and tab.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The text without blanks at either end.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// True when the two texts are equal without regard to ASCII case.
bool EqualNoCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// The section name of a "[name]" line, or nothing when the line opens no section.
std::optional<std::string_view> SectionName(std::string_view line) {
    line = Trim(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    const std::size_t close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return Trim(line.substr(1, close - 1));
}

// A "key = value" line split at its first "=", both sides trimmed; nothing for comments,
// blank lines and lines without "=".
std::optional<std::pair<std::string_view, std::string_view>> KeyAndValue(std::string_view line) {
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == ';') return std::nullopt;
    const std::size_t equals = trimmed.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    return std::pair{Trim(trimmed.substr(0, equals)), Trim(trimmed.substr(equals + 1))};
}

// Where a section's lines are: the header line's index and the index past its last key line.
struct SectionSpan {
    std::size_t Header;
    std::size_t LastKeyEnd;  // index one past the last key line (Header + 1 when it has none)
};

// The first section named `section`, or nothing.
std::optional<SectionSpan> FindSection(std::string_view text, const std::vector<IniLine>& lines,
                                       std::string_view section) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto name = SectionName(text.substr(lines[i].Begin, lines[i].End - lines[i].Begin));
        if (!name || !EqualNoCase(*name, section)) continue;
        SectionSpan span{i, i + 1};
        for (std::size_t j = i + 1; j < lines.size(); ++j) {
            const std::string_view line = text.substr(lines[j].Begin, lines[j].End - lines[j].Begin);
            if (SectionName(line)) break;
            if (KeyAndValue(line)) span.LastKeyEnd = j + 1;
        }
        return span;
    }
    return std::nullopt;
}

// The line end the text already uses, CR LF when it has none.
std::string_view LineEndOf(std::string_view text) {
    const std::size_t end = text.find_first_of("\r\n");
    if (end == std::string_view::npos) return "\r\n";
    if (text[end] == '\n') return "\n";
    return end + 1 < text.size() && text[end + 1] == '\n' ? std::string_view("\r\n") : std::string_view("\r");
}

}  // namespace

std::optional<std::string> FindIniValue(std::string_view text, std::string_view section, std::string_view key) {
    const std::vector<IniLine> lines = SplitLines(text);
    const auto span = FindSection(text, lines, section);
    if (!span) return std::nullopt;
    for (std::size_t j = span->Header + 1; j < span->LastKeyEnd; ++j) {
        const auto entry = KeyAndValue(text.substr(lines[j].Begin, lines[j].End - lines[j].Begin));
        if (!entry || !EqualNoCase(entry->first, Trim(key))) continue;
        std::string_view value = entry->second;
        // A value in matching quotes is read without them, like the profile functions do.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        return std::string(value.substr(0, MaxIniValueLength));
    }
    return std::nullopt;
}

std::optional<int> ParseIniInteger(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) return std::nullopt;
    long long value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (base == 16 && std::isxdigit(static_cast<unsigned char>(c))) {
            digit = std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
        } else {
            return std::nullopt;
        }
        value = value * base + digit;
        if (value > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > INT_MAX || value < INT_MIN) return std::nullopt;
    return static_cast<int>(value);
}

std::string SetIniValue(std::string_view text, std::string_view section, std::string_view key, std::string_view value) {
    const std::vector<IniLine> lines = SplitLines(text);
    const std::string_view eol = LineEndOf(text);
    const std::string entry = std::string(key) + "=" + std::string(value);
    const auto span = FindSection(text, lines, section);
    std::string out;
    if (!span) {
        out = std::string(text);
        if (!out.empty() && out.back() != '\n' && out.back() != '\r') out += eol;
        out += "[" + std::string(section) + "]" + std::string(eol) + entry + std::string(eol);
        return out;
    }
    for (std::size_t j = span->Header + 1; j < span->LastKeyEnd; ++j) {
        const auto found = KeyAndValue(text.substr(lines[j].Begin, lines[j].End - lines[j].Begin));
        if (!found || !EqualNoCase(found->first, Trim(key))) continue;
        out = std::string(text.substr(0, lines[j].Begin)) + entry + std::string(text.substr(lines[j].End));
        return out;
    }
    // Append after the section's last key line (or its header).
    const IniLine& after = lines[span->LastKeyEnd - 1];
    out = std::string(text.substr(0, after.Next));
    if (after.Next == after.End) out += eol;  // the last line had no line end
    out += entry + std::string(eol);
    out += std::string(text.substr(after.Next));
    return out;
}

std::string ReadIniText(const std::filesystem::path& path) {
    std::string text = ReadWholeFile(path, MaxIniFileBytes).value_or(std::string());
    // Editors that save UTF-8 may put a byte-order mark first; it is not part of the text.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    return text;
}

IniWriteError::IniWriteError(const std::filesystem::path& path)
    : SaverError(MessageId::SettingsNotWritten, {path.string()}) {}

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)) {
    text_ = ReadIniText(path_);
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view fallback) const {
    if (auto value = FindIniValue(text_, section, key)) return *value;
    return std::string(fallback.substr(0, MaxIniValueLength));
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int fallback) const {
    const auto value = FindIniValue(text_, section, key);
    if (!value) return fallback;
    return ParseIniInteger(*value).value_or(fallback);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    std::string updated = SetIniValue(text_, section, key, value);
    if (!ReplaceFile(path_, updated)) throw IniWriteError(path_);
    text_ = std::move(updated);
}

}  // namespace drellion

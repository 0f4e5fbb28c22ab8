// Fuzz target: INI lookups and writes on any text, never a crash or a runaway.
#include <cstddef>
#include <cstdint>
#include <string>

#include "settings/ini_file.h"

// Splits the input into a text, a section and a key and runs the reader and writer on them.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut1 = input.find('\x01');
    const std::size_t cut2 = cut1 == std::string::npos ? std::string::npos : input.find('\x01', cut1 + 1);
    const std::string text = input.substr(0, cut1);
    const std::string section = cut1 == std::string::npos ? "S" : input.substr(cut1 + 1, cut2 - cut1 - 1);
    const std::string key = cut2 == std::string::npos ? "k" : input.substr(cut2 + 1);
    if (const auto value = drellion::FindIniValue(text, section, key)) drellion::ParseIniInteger(*value);
    const std::string written = drellion::SetIniValue(text, section, key, "42");
    // What was written must read back, for names the format can hold: no line ends or
    // brackets inside, no "=" or leading ";" in a key, no blanks at the ends (they are trimmed).
    const auto blankEnds = [](const std::string& name) {
        return !name.empty() && (name.front() == ' ' || name.front() == '\t' || name.back() == ' ' || name.back() == '\t');
    };
    const bool representable = !key.empty() && key.find_first_of("=\r\n") == std::string::npos && key.front() != ';' &&
                               key.front() != '[' && section.find_first_of("[]\r\n") == std::string::npos &&
                               !blankEnds(key) && !blankEnds(section);
    const auto back = drellion::FindIniValue(written, section, key);
    if (representable && (!back || *back != "42")) __builtin_trap();
    return 0;
}

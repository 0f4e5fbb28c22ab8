// Accepting only plain web addresses for the Visit button.
#include "settings/web_address.h"

#include <algorithm>
#include <cctype>

namespace drellion {
namespace {

// True when `text` starts with `prefix`, ignoring ASCII case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    // The size test comes first because std::equal reads prefix.size() characters from `text` and
    // would run past the end of a shorter one.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               // std::tolower is undefined for negative values, which a plain char may hold for
               // bytes above 0x7F, hence the casts.
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

bool IsWebAddress(std::string_view address) {
    std::string_view rest;
    if (StartsWithNoCase(address, "https://")) {
        rest = address.substr(8);
    } else if (StartsWithNoCase(address, "http://")) {
        rest = address.substr(7);
    } else {
        return false;
    }
    // The whole address is checked, not just the host; bytes from 0x80 up pass, so UTF-8 text is
    // accepted.
    const bool clean = std::all_of(address.begin(), address.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte > 0x20 && byte != 0x7F;
    });
    const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    const std::string_view hostName = host.substr(host.rfind('@') == std::string_view::npos ? 0 : host.rfind('@') + 1);
    return clean && !hostName.empty() && hostName.front() != ':';
}

}  // namespace drellion

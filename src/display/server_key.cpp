// Parsing display names down to the server they reach.
#include "display/server_key.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

namespace drellion {
namespace {

// `text` in lower case.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The display number of "N" or "N.S" as Xlib reads it (leading blanks and a "+" allowed,
// leading zeros ignored); nothing when Xlib would refuse the text.
std::optional<std::string> DisplayNumber(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const std::size_t dot = text.find('.');
    const std::string_view number = text.substr(0, dot);
    if (!AllDigits(number) || (dot != std::string_view::npos && !AllDigits(text.substr(dot + 1)))) return std::nullopt;
    const std::size_t first = number.find_first_not_of('0');
    if (first == std::string_view::npos) return "0";
    if (number.size() - first > 9) return std::nullopt;  // beyond any port
    return std::string(number.substr(first));
}

// Whether `host` is this machine through TCP: the loopback addresses or its own name.
bool IsThisMachine(const std::string& host, std::string_view ownHostName) {
    if (host == "localhost" || host == "localhost4" || host == "localhost6" || host == "ip6-localhost" ||
        host == "ip6-loopback" || host == "::1" || host == "0:0:0:0:0:0:0:1" || host.starts_with("127.")) {
        return true;
    }
    return !ownHostName.empty() && host == Lower(ownHostName);
}

// `text` with every character a file name should not hold made "_".
std::string Folded(std::string_view text) {
    std::string word(text);
    for (char& c : word) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') c = '_';
    }
    return word;
}

}  // namespace

std::string XServerKey(std::string_view display, std::string_view ownHostName) {
    // A path to the server's socket: the local server's own socket folder gives its number.
    constexpr std::string_view socketFolder = "/tmp/.X11-unix/X";
    if (display.starts_with('/')) {
        if (display.starts_with(socketFolder)) {
            if (const auto number = DisplayNumber(display.substr(socketFolder.size()))) return "x11-" + *number;
        }
        return "x11-path-" + Folded(display);
    }
    const std::string raw = "x11-raw-" + Folded(display);
    const std::size_t slash = display.rfind('/');
    const std::string protocol = slash == std::string_view::npos ? "" : Lower(display.substr(0, slash));
    const std::string_view name = slash == std::string_view::npos ? display : display.substr(slash + 1);
    const std::size_t colon = name.rfind(':');
    if (colon == std::string_view::npos) return raw;
    const auto number = DisplayNumber(name.substr(colon + 1));
    if (!number) return raw;
    std::string host = Lower(name.substr(0, colon));
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    // Xlib takes the local socket for the "unix" protocol, and for an empty or "unix" host
    // without a protocol; TCP for any other host under no protocol or an internet one.
    if (protocol == "unix" || (protocol.empty() && (host.empty() || host == "unix"))) return "x11-" + *number;
    const bool tcp = protocol.empty() || protocol == "tcp" || protocol == "inet" || protocol == "inet6";
    if (!tcp || host.empty() || host == "unix") return raw;
    // A TCP display on this machine is the local server of that number.
    if (IsThisMachine(host, ownHostName)) return "x11-" + *number;
    return "x11-" + Folded(host) + "-" + *number;
}

std::string WaylandServerKey(std::string_view waylandDisplay, std::string_view runtimeDir) {
    const std::string name = waylandDisplay.empty() ? "wayland-0" : std::string(waylandDisplay);
    std::filesystem::path socket = name;
    if (!socket.is_absolute()) socket = std::filesystem::path(runtimeDir) / socket;
    return "wayland-" + Folded(socket.lexically_normal().string());
}

}  // namespace drellion

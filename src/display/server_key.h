// Which display server a display name reaches, as one word: shows that reach one server share
// its gamma record and its music lock, however their DISPLAY or WAYLAND_DISPLAY is spelled.
#pragma once

#include <string>
#include <string_view>

namespace drellion {

// The X server that `display` names, in every spelling Xlib accepts: ":1", ":1.0", ":01",
// "unix:1", "unix/:1", "/tmp/.X11-unix/X1" and, on this machine's loopback or under its own
// name `ownHostName`, "localhost:1", "127.0.0.1:1", "[::1]:1", "tcp/localhost:1" all give
// "x11-1"; another host's server gives "x11-HOST-1". A name Xlib cannot parse (no server to
// reach) keeps its own spelling.
std::string XServerKey(std::string_view display, std::string_view ownHostName);

// The Wayland compositor whose socket `waylandDisplay` names (empty: "wayland-0"), relative
// to `runtimeDir` unless it is a path: "wayland-" and the socket's path, folded.
std::string WaylandServerKey(std::string_view waylandDisplay, std::string_view runtimeDir);

}  // namespace drellion

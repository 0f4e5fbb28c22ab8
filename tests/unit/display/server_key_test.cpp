// One display server, one word: every spelling of an X display or a Wayland socket that
// reaches the same server names the same gamma record and music lock.
#include "display/server_key.h"

#include <gtest/gtest.h>

#include <vector>

namespace drellion {
namespace {

// The key keeps only what tells servers apart. The screen number after the dot and leading zeros
// are dropped, host names are compared without regard to case, and loopback addresses and the
// machine's own name count as local. Two keys for one server would give its shows separate
// records, and neither would know of the other.
TEST(ServerKey, EverySpellingXlibAcceptsForOneServerGivesOneWord) {
    struct Case {
        std::vector<const char*> Spellings;
        const char* Key;
    };
    const Case cases[] = {
        {{":1", ":1.0", ":01", ":1.2", "unix:1", "unix:1.0", "unix/:1", "unix/anything:1", "/tmp/.X11-unix/X1",
          "/tmp/.X11-unix/X1.0", "localhost:1", "LocalHost:1.0", "127.0.0.1:1", "127.1.2.3:1", "[::1]:1", "::1:1",
          "tcp/localhost:1", "inet6/[::1]:1", "desk7:1", "Desk7:1"},
         "x11-1"},
        {{":0", ":00", ":0.1", "unix:0", "localhost:0"}, "x11-0"},
        {{"elsewhere:1", "tcp/elsewhere:1.0", "ELSEWHERE:01"}, "x11-elsewhere-1"},
        {{"10.0.0.7:2", "inet/10.0.0.7:2.0"}, "x11-10.0.0.7-2"},
    };
    for (const Case& c : cases) {
        for (const char* spelling : c.Spellings) EXPECT_EQ(XServerKey(spelling, "desk7"), c.Key) << spelling;
    }
}

// Merging two servers would be as wrong as splitting one, so every pair must differ. Malformed
// names such as \":1.\" must not fall back to the key of the valid name they resemble.
TEST(ServerKey, OtherServersAndNamesXlibRefusesStayApart) {
    const char* apart[] = {":1", ":10", ":2", "elsewhere:1", "elsewhere:2", "other:1", "", "junk", ":", ":x",
                           ":1.", ":1.x", "decnet/host:1", "tcp/:1", "/run/x/socket", "/tmp/.X11-unix/X3"};
    for (const char* a : apart) {
        for (const char* b : apart) {
            // Compares pointers, not text, which is enough to skip an entry's comparison with
            // itself because no spelling is listed twice.
            if (a != b) {
                EXPECT_NE(XServerKey(a, "desk7"), XServerKey(b, "desk7")) << a << " | " << b;
            }
        }
    }
    EXPECT_EQ(XServerKey("desk7:1", ""), "x11-desk7-1") << "with no host name of its own known, a name is remote";
}

// A bare name is joined to the runtime folder and the path is tidied, so doubled slashes, \".\"
// and \"..\" make no difference. The folder is part of the key: the same socket name in two users'
// folders means two servers.
TEST(ServerKey, AWaylandSocketIsOneWordByNameOrPath) {
    const std::string key = WaylandServerKey("wayland-1", "/run/user/1000");
    for (const char* spelling : {"/run/user/1000/wayland-1", "/run/user/1000//wayland-1", "/run/user/1000/./wayland-1",
                                 "/run/user/../user/1000/wayland-1"}) {
        EXPECT_EQ(WaylandServerKey(spelling, "/run/user/1000"), key) << spelling;
        EXPECT_EQ(WaylandServerKey(spelling, "/elsewhere"), key) << "a path needs no runtime folder";
    }
    EXPECT_EQ(WaylandServerKey("wayland-1", "/run/user/1000/"), key);
    EXPECT_EQ(WaylandServerKey("", "/run/user/1000"), WaylandServerKey("wayland-0", "/run/user/1000"));
    EXPECT_NE(WaylandServerKey("wayland-2", "/run/user/1000"), key);
    EXPECT_NE(WaylandServerKey("wayland-1", "/run/user/1001"), key);
}

}  // namespace
}  // namespace drellion

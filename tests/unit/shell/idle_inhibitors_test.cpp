// The inhibitors players ask for: unique cookies, removal by cookie, and a caller's leaving
// taking exactly its own along.
#include "shell/idle_inhibitors.h"

#include <gtest/gtest.h>

namespace drellion {
namespace {

TEST(IdleInhibitors, CookiesAreUniqueAndNeverZeroAndRemoveOnlyTheirOwn) {
    IdleInhibitors table;
    EXPECT_FALSE(table.Any());
    const std::uint32_t film = table.Add(":1.7", "Firefox", "video-playing");
    const std::uint32_t slides = table.Add(":1.9", "Impress", "presentation");
    // Zero is never handed out as a cookie.
    EXPECT_NE(film, 0u);
    EXPECT_NE(film, slides);
    EXPECT_TRUE(table.Remove(film));
    // The first removal used the cookie up; a second one reports false and leaves the other
    // caller's entry in place.
    EXPECT_FALSE(table.Remove(film)) << "a cookie is removed once";
    EXPECT_FALSE(table.Remove(12345)) << "an unknown cookie removes nothing";
    EXPECT_TRUE(table.Any()) << "the other caller's inhibitor stays";
    EXPECT_TRUE(table.Remove(slides));
    EXPECT_FALSE(table.Any());
}

TEST(IdleInhibitors, ACallerThatLeavesTakesAllItsInhibitorsAndNoOneElses) {
    IdleInhibitors table;
    // One caller may hold several inhibitors at a time, and the same names do not merge them.
    table.Add(":1.7", "mpv", "a");
    table.Add(":1.7", "mpv", "b");
    const std::uint32_t other = table.Add(":1.8", "vlc", "c");
    // The result is how many were dropped: two here, and zero when the same caller is dropped
    // again.
    EXPECT_EQ(table.DropCaller(":1.7"), 2);
    EXPECT_FALSE(table.Holds(":1.7"));
    EXPECT_EQ(table.DropCaller(":1.7"), 0);
    // Checked first because the next line reads the only entry left, which has to be the other
    // caller's.
    ASSERT_EQ(table.Held().size(), 1u);
    EXPECT_EQ(table.Held()[0].Cookie, other);
}

}  // namespace
}  // namespace drellion

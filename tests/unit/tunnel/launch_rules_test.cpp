// The tunnel's launch rules: the first texture pair.
#include "tunnel/launch_rules.h"

#include <gtest/gtest.h>

#include <set>

namespace drellion {
namespace {

// Draws a first position 200 times for lists of several lengths, sets the texture pair from it and
// compares both slots with the list. Positions count from 1, and slot B wraps from the last entry
// to the first.
TEST(FirstPair, NeverStartsWithTheLastEntryAndTakesTheNextForSlotB) {
    RandomSource random([n = std::uint64_t{0}]() mutable { return ++n; });
    for (int count : {1, 2, 3, 11}) {
        TextureList list;
        // Names are ten times the position, so mistaking one for the other shows.
        for (int i = 1; i <= count; ++i) list.Append(static_cast<TextureName>(10 * i));
        std::set<int> seen;
        for (int run = 0; run < 200; ++run) {
            TunnelState tunnel;
            random.Reseed();
            SetFirstPair(tunnel, list, ChooseFirstPosition(count, random));
            seen.insert(tunnel.Texture_Pos);
            EXPECT_EQ(tunnel.Texture_A, list.Id(tunnel.Texture_Pos));
            const int next = tunnel.Texture_Pos < count ? tunnel.Texture_Pos + 1 : 1;
            EXPECT_EQ(tunnel.Texture_B, list.Id(next));
        }
        if (count == 1) {
            EXPECT_EQ(seen, (std::set<int>{1}));
        } else {
            // With 11 textures, positions 1 to 10 must all turn up within the 200 runs.
            EXPECT_EQ(seen.size(), static_cast<std::size_t>(count - 1)) << count << " textures";
            EXPECT_EQ(seen.count(count), 0u);
        }
    }
}

}  // namespace
}  // namespace drellion

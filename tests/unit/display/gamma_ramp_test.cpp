// Gamma ramps: the sample entries of the darkest, brightest and straight curves.
#include "display/gamma_ramp.h"

#include <gtest/gtest.h>

namespace drellion {
namespace {

// The expected entries follow 65536 * (i / 256) ^ exponent, cut to a whole number. With exponent
// 3.0, i = 128 gives 65536 * 0.125 = 8192, and i = 255 gives 64770.99, kept as 64770. Rounding
// instead of cutting would break that last entry.
TEST(GammaRamp, SampleEntries) {
    struct Case {
        double Exponent;
        std::array<int, 6> Entries;  // at i = 0, 1, 64, 128, 192, 255
    };
    const Case cases[] = {
        {3.0, {0, 0, 1024, 8192, 27648, 64770}},
        {0.3, {0, 12416, 43237, 53231, 60117, 65459}},
        {1.0, {0, 256, 16384, 32768, 49152, 65280}},
    };
    for (const Case& c : cases) {
        const GammaChannel ramp = BuildGammaRamp(c.Exponent);
        ASSERT_EQ(ramp.size(), 256u);
        const int at[] = {0, 1, 64, 128, 192, 255};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(ramp[at[i]], c.Entries[i]) << c.Exponent << " at " << at[i];
    }
}

TEST(GammaRamp, EveryExponentInUseStartsAtZeroAndRises) {
    for (double exponent : {0.202, 0.3, 1.0, 3.0, 9.9}) {
        const GammaChannel ramp = BuildGammaRamp(exponent);
        EXPECT_EQ(ramp[0], 0) << exponent;
        // Equal neighbours are allowed, because a steep exponent such as 9.9 leaves several of the
        // darkest entries at 0.
        for (std::size_t i = 1; i < ramp.size(); ++i) EXPECT_GE(ramp[i], ramp[i - 1]) << exponent;
    }
    EXPECT_EQ(BuildGammaRamp(1.0, 1024)[512], 32768) << "other ramp sizes sample the same curve";
}

}  // namespace
}  // namespace drellion

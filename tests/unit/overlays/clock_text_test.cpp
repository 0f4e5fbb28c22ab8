// Clock texts: leads, suffixes and fixed lengths.
#include "overlays/clock_text.h"

#include <gtest/gtest.h>

namespace drellion {
namespace {

TEST(ClockText, TwelveAndTwentyFourHourForms) {
    struct Case {
        int H, M, S;
        const char* Twelve;
        const char* TwentyFour;
    };
    // The twelve-hour form pads a one-digit hour with a space, so hour 9 gives " 9:05:07 am" and
    // the length stays 11. Hours 0 and 12 both read 12, told apart by am and pm, and hour 13 is
    // the first to be reduced.
    const Case cases[] = {
        {0, 30, 5, "12:30:05 am", "00:30:05"},  {9, 5, 7, " 9:05:07 am", "09:05:07"},
        {10, 0, 0, "10:00:00 am", "10:00:00"},  {11, 59, 59, "11:59:59 am", "11:59:59"},
        {12, 0, 0, "12:00:00 pm", "12:00:00"},  {13, 4, 9, " 1:04:09 pm", "13:04:09"},
        {22, 10, 0, "10:10:00 pm", "22:10:00"}, {23, 59, 59, "11:59:59 pm", "23:59:59"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TwelveHourText(c.H, c.M, c.S), c.Twelve);
        EXPECT_EQ(TwelveHourText(c.H, c.M, c.S).size(), 11u);
        EXPECT_EQ(TwentyFourHourText(c.H, c.M, c.S), c.TwentyFour);
    }
}

}  // namespace
}  // namespace drellion

// Clock texts built anew every frame from the local time.
#include "overlays/clock_text.h"

#include <cstdio>

namespace drellion {

// Formats an hour, minute and second as fixed-width text; in 12-hour form the hours 1 to 9 get a
// leading space, so 13:05:07 gives " 1:05:07 pm".
std::string TwelveHourText(int hour, int minute, int second) {
    const char* suffix = "am";
    if (hour >= 12) {
        suffix = "pm";
        hour -= 12;
    }
    const char* lead = " ";
    if (hour == 10 || hour == 11) lead = "";
    // Midnight and noon both arrive here as 0: 0 becomes 12 am, and 12, less 12 above, 12 pm.
    if (hour == 0) {
        lead = "";
        hour = 12;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%s%d:%02d:%02d %s", lead, hour, minute, second, suffix);
    return text;
}

std::string TwentyFourHourText(int hour, int minute, int second) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", hour, minute, second);
    return text;
}

}  // namespace drellion

// The clock texts of the overlay: 11 characters in 12-hour form, 8 in 24-hour form.
#pragma once

#include <string>

namespace drellion {

// " 9:05:07 am", "10:00:00 am", "12:00:00 pm": the right end always stands in one place.
std::string TwelveHourText(int hour, int minute, int second);

// "09:05:07", "23:59:59".
std::string TwentyFourHourText(int hour, int minute, int second);

}  // namespace drellion

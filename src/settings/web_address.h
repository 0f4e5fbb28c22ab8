// The check that keeps the dialog's Visit button to web pages.
#pragma once

#include <string_view>

namespace drellion {

// True for an "http://" or "https://" address (scheme in any letter case) with a host and
// no blanks or control characters; anything else is not opened.
bool IsWebAddress(std::string_view address);

}  // namespace drellion

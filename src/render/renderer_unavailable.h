// Raised when a back end cannot draw in the current context.
#pragma once

#include <stdexcept>

namespace drellion {

// The reason, for a line on the error output.
class RendererUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace drellion

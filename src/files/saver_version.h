// The program's one version number, as the build gives it.
#pragma once

namespace drellion {

// The version, such as "1.2.0".
const char* SaverVersion();

}  // namespace drellion

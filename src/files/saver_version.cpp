// The version number the build passes in.
#include "files/saver_version.h"

#ifndef DRELLION_VERSION
#error "the build gives the version"
#endif

namespace drellion {

const char* SaverVersion() {
    return DRELLION_VERSION;
}

}  // namespace drellion

// Xlib's thread support, switched on before the first connection.
#include "platform/x11/x11_threads.h"

#include <X11/Xlib.h>

namespace drellion {

void PrepareXlibForThreads() {
    XInitThreads();
}

}  // namespace drellion

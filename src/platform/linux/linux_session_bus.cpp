// Pointing the session-bus address at the user's bus, or at none.
#include "platform/linux/linux_session_bus.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace drellion {

void UseNoAutolaunchedSessionBus() {
    const char* given = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (given && *given) return;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat bus {};
    if (runtime && runtime[0] == '/' && stat((std::string(runtime) + "/bus").c_str(), &bus) == 0 &&
        S_ISSOCK(bus.st_mode) && bus.st_uid == geteuid()) {
        std::string address = "unix:path=";
        for (const char c : std::string(runtime) + "/bus") {
            // D-Bus addresses escape every byte but letters, digits and "-_/.\\*" as %XX.
            if (std::isalnum(static_cast<unsigned char>(c)) || std::strchr("-_/.\\*", c)) {
                address += c;
            } else {
                char escaped[4];
                std::snprintf(escaped, sizeof escaped, "%%%02x", static_cast<unsigned char>(c));
                address += escaped;
            }
        }
        setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    } else {
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    }
}

}  // namespace drellion

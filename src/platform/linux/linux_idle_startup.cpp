// Starting and stopping the session's idle process from the dialog, and MATE's screen saver
// seen on the session bus.
#include "platform/linux/linux_idle_startup.h"

#include <gio/gio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "files/messages.h"
#include "platform/linux/linux_idle_process.h"

namespace drellion {
namespace {

// How long the dialog waits for a stopped idle process to end, for a new one to claim the
// display, and for one that holds the lock to write its record.
constexpr auto StopWait = std::chrono::seconds(5);
constexpr auto StartWait = std::chrono::seconds(3);
constexpr auto RecordWait = std::chrono::seconds(1);
constexpr auto LookGap = std::chrono::milliseconds(50);

// The idle process of `path`, given a moment to write its record when it holds the lock.
std::optional<IdleRecord> FindSettledIdleProcess(const std::filesystem::path& path) {
    const auto deadline = std::chrono::steady_clock::now() + RecordWait;
    for (;;) {
        if (auto running = FindIdleProcess(path)) return running;
        if (!IdleRecordLocked(path) || std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(LookGap);
    }
}

}  // namespace

void LinuxIdleStartup::RunNow(int minutes) {
    const std::filesystem::path path = IdleRecordPath(IdleShellOfSession());
    const auto timeoutMs = static_cast<std::uint32_t>(minutes > 0 ? minutes : 0) * 60000u;
    if (const auto running = FindSettledIdleProcess(path)) {
        if (minutes > 0 && running->TimeoutMs == timeoutMs) return;
        const auto waitMs = std::chrono::duration_cast<std::chrono::milliseconds>(StopWait).count();
        if (!StopIdleProcess(*running, static_cast<int>(waitMs))) throw SaverError(MessageId::IdleNotStopped);
    } else if (IdleRecordLocked(path)) {
        // A process that holds the lock but names itself nowhere is never signalled.
        if (minutes <= 0) throw SaverError(MessageId::IdleNotStopped);
        return;  // it waits already
    }
    if (minutes <= 0) return;
    const pid_t child = SpawnIdleProcess(program_, minutes);
    if (child < 0) throw SaverError(MessageId::IdleNotStarted, {std::strerror(errno)});
    // The new process is seen claiming the display, or ending at once (no idle source here).
    const auto deadline = std::chrono::steady_clock::now() + StartWait;
    for (;;) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            // Exit code 0: another one claimed the display meanwhile.
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
            // Its reason went to the error output, which it shares with this process.
            const std::string how = WIFEXITED(status) ? "exit code " + std::to_string(WEXITSTATUS(status))
                                                      : std::string(strsignal(WTERMSIG(status)));
            throw SaverError(MessageId::IdleNotStarted,
                             {"drellion --idle " + std::to_string(minutes) + " ended at once (" + how + ")"});
        }
        const auto found = FindIdleProcess(path);
        if ((found && found->Pid == child) || std::chrono::steady_clock::now() >= deadline) return;
        std::this_thread::sleep_for(LookGap);
    }
}

bool MateScreenSaverOnSessionBus() {
    // A connection of its own, closed after the question: the shared one would end this
    // process if the bus went away later.
    GError* error = nullptr;
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    GDBusConnection* bus =
        address ? g_dbus_connection_new_for_address_sync(
                      address,
                      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                      nullptr, nullptr, &error)
                : nullptr;
    g_free(address);
    if (!bus) {
        g_clear_error(&error);
        return false;
    }
    GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "NameHasOwner",
                                                  g_variant_new("(s)", "org.mate.ScreenSaver"), G_VARIANT_TYPE("(b)"),
                                                  G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, &error);
    gboolean owned = FALSE;
    if (reply) {
        g_variant_get(reply, "(b)", &owned);
        g_variant_unref(reply);
    } else {
        g_clear_error(&error);
    }
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
    return owned == TRUE;
}

}  // namespace drellion

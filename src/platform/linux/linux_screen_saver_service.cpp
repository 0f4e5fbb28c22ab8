// org.freedesktop.ScreenSaver over GDBus: Inhibit, UnInhibit, GetActive, GetActiveTime,
// SimulateUserActivity and the ActiveChanged signal, at the two paths callers use.
#include "platform/linux/linux_screen_saver_service.h"

#include <gio/gio.h>

#include <map>
#include <vector>

namespace drellion {
namespace {

constexpr const char* ServiceName = "org.freedesktop.ScreenSaver";
constexpr const char* ObjectPaths[] = {"/org/freedesktop/ScreenSaver", "/ScreenSaver"};
constexpr const char* Interface = R"(<node>
  <interface name="org.freedesktop.ScreenSaver">
    <method name="Inhibit">
      <arg type="s" name="application_name" direction="in"/>
      <arg type="s" name="reason_for_inhibit" direction="in"/>
      <arg type="u" name="cookie" direction="out"/>
    </method>
    <method name="UnInhibit"><arg type="u" name="cookie" direction="in"/></method>
    <method name="GetActive"><arg type="b" name="active" direction="out"/></method>
    <method name="GetActiveTime"><arg type="u" name="seconds" direction="out"/></method>
    <method name="SimulateUserActivity"/>
    <signal name="ActiveChanged"><arg type="b" name="new_value"/></signal>
  </interface>
</node>)";

// RequestName's flag and answers.
constexpr guint32 DoNotQueue = 4;
constexpr guint32 PrimaryOwner = 1;
constexpr guint32 AlreadyOwner = 4;

// The idle-inhibit flag of GNOME's (and Cinnamon's, MATE's) session manager.
constexpr guint32 GnomeInhibitIdle = 8;

// Calls a method of the bus itself or of another program; its answer, or null.
GVariant* CallSync(GDBusConnection* connection, const char* name, const char* path, const char* interface,
                   const char* method, GVariant* parameters, const char* replyType) {
    return g_dbus_connection_call_sync(connection, name, path, interface, method, parameters,
                                       replyType ? G_VARIANT_TYPE(replyType) : nullptr, G_DBUS_CALL_FLAGS_NONE, 1000,
                                       nullptr, nullptr);
}

// True when the bus name has an owner.
bool HasOwner(GDBusConnection* connection, const char* name) {
    GVariant* reply = CallSync(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                               "NameHasOwner", g_variant_new("(s)", name), "(b)");
    if (!reply) return false;
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
    return owned;
}

// A yes-or-no answer of a desktop's method; false when it gives none.
bool AskDesktop(GDBusConnection* connection, const char* name, const char* path, const char* interface,
                const char* method, GVariant* parameters) {
    GVariant* reply = CallSync(connection, name, path, interface, method, parameters, "(b)");
    if (!reply) return false;
    gboolean yes = FALSE;
    g_variant_get(reply, "(b)", &yes);
    g_variant_unref(reply);
    return yes;
}

}  // namespace

// The connection, the registered objects, the inhibitors and the watches on their callers.
struct ScreenSaverService::Bus {
    GDBusConnection* Connection = nullptr;
    GDBusNodeInfo* Node = nullptr;
    std::vector<guint> Objects;
    std::map<std::string, guint> CallerWatches;
    IdleInhibitors Inhibitors;
    bool Active = false;
    gint64 ActiveSince = 0;  // g_get_monotonic_time() when the show started
    std::function<void()> UserActivity;

    // Watches a caller of Inhibit, so that its inhibitors go when it leaves the bus.
    void WatchCaller(const std::string& caller) {
        if (CallerWatches.count(caller)) return;
        CallerWatches[caller] = g_bus_watch_name_on_connection(
            Connection, caller.c_str(), G_BUS_NAME_WATCHER_FLAGS_NONE, nullptr,
            [](GDBusConnection*, const gchar* name, gpointer self) { static_cast<Bus*>(self)->CallerLeft(name); },
            this, nullptr);
    }

    // A caller left the bus: its inhibitors go with it.
    void CallerLeft(const std::string& caller) {
        Inhibitors.DropCaller(caller);
        const auto watch = CallerWatches.find(caller);
        if (watch == CallerWatches.end()) return;
        const guint id = watch->second;
        CallerWatches.erase(watch);
        g_bus_unwatch_name(id);
    }

    // Answers one method call.
    void Answer(const gchar* sender, const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation) {
        const std::string name = method;
        if (name == "Inhibit") {
            const gchar* application = nullptr;
            const gchar* reason = nullptr;
            g_variant_get(parameters, "(&s&s)", &application, &reason);
            const std::string caller = sender ? sender : "";
            const guint32 cookie = Inhibitors.Add(caller, application, reason);
            if (!caller.empty()) WatchCaller(caller);
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", cookie));
        } else if (name == "UnInhibit") {
            guint32 cookie = 0;
            g_variant_get(parameters, "(u)", &cookie);
            Inhibitors.Remove(cookie);
            g_dbus_method_invocation_return_value(invocation, nullptr);
        } else if (name == "GetActive") {
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(b)", Active));
        } else if (name == "GetActiveTime") {
            const gint64 seconds = Active ? (g_get_monotonic_time() - ActiveSince) / G_USEC_PER_SEC : 0;
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", static_cast<guint32>(seconds)));
        } else if (name == "SimulateUserActivity") {
            if (UserActivity) UserActivity();
            g_dbus_method_invocation_return_value(invocation, nullptr);
        } else {
            g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD,
                                                  "no method %s", method);
        }
    }
};

namespace {

// GDBus's entry for method calls on the registered objects.
void OnMethodCall(GDBusConnection*, const gchar* sender, const gchar*, const gchar*, const gchar* method,
                  GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
    static_cast<ScreenSaverService::Bus*>(self)->Answer(sender, method, parameters, invocation);
}

const GDBusInterfaceVTable Methods = {OnMethodCall, nullptr, nullptr, {}};

}  // namespace

ScreenSaverService::ScreenSaverService(std::function<void()> userActivity) : bus_(std::make_unique<Bus>()) {
    Bus& bus = *bus_;
    bus.UserActivity = std::move(userActivity);
    bus.Connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!bus.Connection) return;
    // A caller that leaves must not take this process with it.
    g_dbus_connection_set_exit_on_close(bus.Connection, FALSE);
    if (HasOwner(bus.Connection, ServiceName)) {
        keeper_ = InhibitorKeeper::Desktop;
        return;
    }
    // The objects first, so that a call that comes the moment the name is ours is answered.
    bus.Node = g_dbus_node_info_new_for_xml(Interface, nullptr);
    for (const char* path : ObjectPaths) {
        const guint id = g_dbus_connection_register_object(bus.Connection, path, bus.Node->interfaces[0], &Methods,
                                                           &bus, nullptr, nullptr);
        if (id != 0) bus.Objects.push_back(id);
    }
    GVariant* reply = CallSync(bus.Connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                               "RequestName", g_variant_new("(su)", ServiceName, DoNotQueue), "(u)");
    guint32 answer = 0;
    if (reply) {
        g_variant_get(reply, "(u)", &answer);
        g_variant_unref(reply);
    }
    // Somebody else took the name between the look and the request: the desktop answers.
    keeper_ = (answer == PrimaryOwner || answer == AlreadyOwner) ? InhibitorKeeper::Own : InhibitorKeeper::Desktop;
}

ScreenSaverService::~ScreenSaverService() {
    Bus& bus = *bus_;
    for (const auto& [caller, id] : bus.CallerWatches) g_bus_unwatch_name(id);
    bus.CallerWatches.clear();
    if (bus.Connection) {
        for (guint id : bus.Objects) g_dbus_connection_unregister_object(bus.Connection, id);
        g_object_unref(bus.Connection);
    }
    if (bus.Node) g_dbus_node_info_unref(bus.Node);
}

bool ScreenSaverService::Inhibited() {
    Bus& bus = *bus_;
    switch (keeper_) {
    case InhibitorKeeper::None:
        return false;
    case InhibitorKeeper::Own:
        return bus.Inhibitors.Any();
    case InhibitorKeeper::Desktop:
        // GNOME, Cinnamon and MATE keep idle inhibitors in their session manager, KDE in its
        // power management; a desktop with neither cannot be asked.
        if (HasOwner(bus.Connection, "org.gnome.SessionManager")) {
            return AskDesktop(bus.Connection, "org.gnome.SessionManager", "/org/gnome/SessionManager",
                              "org.gnome.SessionManager", "IsInhibited", g_variant_new("(u)", GnomeInhibitIdle));
        }
        if (HasOwner(bus.Connection, "org.freedesktop.PowerManagement")) {
            return AskDesktop(bus.Connection, "org.freedesktop.PowerManagement", "/org/freedesktop/PowerManagement/Inhibit",
                              "org.freedesktop.PowerManagement.Inhibit", "HasInhibit", nullptr);
        }
        return false;
    }
    return false;
}

void ScreenSaverService::SetActive(bool active) {
    Bus& bus = *bus_;
    if (bus.Active == active) return;
    bus.Active = active;
    if (active) bus.ActiveSince = g_get_monotonic_time();
    if (keeper_ != InhibitorKeeper::Own) return;
    for (const char* path : ObjectPaths) {
        g_dbus_connection_emit_signal(bus.Connection, nullptr, path, ServiceName, "ActiveChanged",
                                      g_variant_new("(b)", active), nullptr);
    }
    g_dbus_connection_flush_sync(bus.Connection, nullptr, nullptr);
}

}  // namespace drellion

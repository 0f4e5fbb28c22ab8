// Writing and removing the XDG autostart entry of the idle process.
#include "platform/linux/linux_autostart.h"

#include <string_view>
#include <system_error>
#include <utility>

#include "files/file_io.h"

namespace drellion {
namespace {

// The file name of the entry in the autostart folder.
constexpr const char* EntryName = "drellion.desktop";

// True for a character an Exec argument may hold unquoted.
bool PlainExecCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("/._+-,:@").find(c) != std::string_view::npos;
}

// One Exec argument: as it is when plain, else in double quotes with ", `, $ and \ escaped by
// a backslash; then, as the value is a string, every backslash doubled and every % doubled.
std::string ExecArgument(std::string_view argument) {
    bool plain = !argument.empty();
    for (const char c : argument) plain = plain && PlainExecCharacter(c);
    std::string quoted;
    if (plain) {
        quoted = argument;
    } else {
        quoted = "\"";
        for (const char c : argument) {
            if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
            quoted += c;
        }
        quoted += '"';
    }
    std::string value;
    for (const char c : quoted) {
        if (c == '\\') value += '\\';
        if (c == '%') value += '%';
        value += c;
    }
    return value;
}

}  // namespace

std::optional<std::filesystem::path> AutostartEntryPath(const char* xdgConfigHome, const char* home) {
    // A relative XDG_CONFIG_HOME is invalid and ignored.
    if (xdgConfigHome && xdgConfigHome[0] == '/') return std::filesystem::path(xdgConfigHome) / "autostart" / EntryName;
    if (home && home[0] == '/') return std::filesystem::path(home) / ".config" / "autostart" / EntryName;
    return std::nullopt;
}

std::string AutostartEntryText(const std::filesystem::path& program, int minutes) {
    const std::string count = std::to_string(minutes);
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Drellion\n"
           "Comment=Starts the Drellion screen saver after " + count + " minutes of inactivity\n"
           "Exec=" + ExecArgument(program.string()) + " --idle " + count + "\n"
           "Icon=drellion\n"
           "Terminal=false\n"
           "NoDisplay=true\n"
           "X-GNOME-Autostart-enabled=true\n";
}

std::filesystem::path OwnProgramPath() {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program;
}

XdgIdleStartup::XdgIdleStartup(std::optional<std::filesystem::path> entry, std::filesystem::path program)
    : entry_(std::move(entry)), program_(std::move(program)) {}

void XdgIdleStartup::Apply(int minutes) {
    const std::string shown = entry_ ? entry_->string() : std::string("~/.config/autostart/") + EntryName;
    std::error_code error;
    if (minutes <= 0) {
        // Without a home there is no entry to remove.
        if (entry_ && (std::filesystem::remove(*entry_, error), error)) {
            throw SaverError(MessageId::AutostartNotRemoved, {shown});
        }
        return;
    }
    // A program path with a line break cannot stand in an entry.
    const std::string program = program_.string();
    if (!entry_ || program.empty() || program.find_first_of("\r\n") != std::string::npos) {
        throw SaverError(MessageId::AutostartNotWritten, {shown});
    }
    std::filesystem::create_directories(entry_->parent_path(), error);
    if (error || !ReplaceFile(*entry_, AutostartEntryText(program_, minutes))) {
        throw SaverError(MessageId::AutostartNotWritten, {shown});
    }
}

}  // namespace drellion

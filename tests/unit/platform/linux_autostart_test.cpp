// The idle row's XDG autostart entry: where it lives, its text read back by GLib's own parsers
// (program paths with spaces and reserved characters included), and writing and removing it.
#include "platform/linux/linux_autostart.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace drellion {
namespace {

// The command line a desktop launches for the entry's text: its Exec value unescaped by
// GLib's key-file reader, "%%" made "%", then split by GLib's shell-quote parser.
std::vector<std::string> LaunchedCommand(const std::string& entry) {
    GKeyFile* file = g_key_file_new();
    std::vector<std::string> command;
    // A text that does not parse, a missing Exec key or broken quoting gives an empty or wrong
    // command, which the callers' comparisons report.
    if (g_key_file_load_from_data(file, entry.data(), entry.size(), G_KEY_FILE_NONE, nullptr)) {
        // GLib returns a newly allocated string or null, so it is copied into `line` and then
        // freed.
        gchar* exec = g_key_file_get_string(file, G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_EXEC, nullptr);
        std::string line = exec ? exec : "";
        g_free(exec);
        // The search goes on one place after the "%" that was kept, so that it cannot pair with
        // the next one: "100%%" becomes "100%" and "%%%%" becomes "%%".
        for (std::size_t at = line.find("%%"); at != std::string::npos; at = line.find("%%", at + 1)) line.erase(at, 1);
        gchar** argv = nullptr;
        if (g_shell_parse_argv(line.c_str(), nullptr, &argv, nullptr)) {
            // The array ends with a null pointer. The words are copied before g_strfreev releases
            // them.
            for (gchar** arg = argv; *arg; ++arg) command.emplace_back(*arg);
            g_strfreev(argv);
        }
    }
    g_key_file_free(file);
    return command;
}

TEST(LinuxAutostart, TheEntryLivesInTheConfigFoldersAutostart) {
    struct Case {
        const char* XdgConfigHome;
        const char* Home;
        std::optional<std::filesystem::path> Expected;
    };
    // An absolute XdgConfigHome wins. A relative or missing one falls back to .config in the home
    // folder, and without an absolute home there is no path at all.
    for (const Case& c : {Case{"/cfg", "/home/u", "/cfg/autostart/drellion.desktop"},
                          Case{"relative", "/home/u", "/home/u/.config/autostart/drellion.desktop"},
                          Case{nullptr, "/home/u", "/home/u/.config/autostart/drellion.desktop"},
                          Case{nullptr, "relative", std::nullopt}, Case{nullptr, nullptr, std::nullopt}}) {
        // The null checks in the message are needed because streaming a null char pointer is
        // undefined.
        EXPECT_EQ(AutostartEntryPath(c.XdgConfigHome, c.Home), c.Expected)
            << (c.XdgConfigHome ? c.XdgConfigHome : "-") << " " << (c.Home ? c.Home : "-");
    }
}

TEST(LinuxAutostart, TheEntryRunsTheProgramWithIdleMinutesWhateverItsPath) {
    EXPECT_EQ(AutostartEntryText("/usr/bin/drellion", 5),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=Drellion\n"
              "Comment=Starts the Drellion screen saver after 5 minutes of inactivity\n"
              "Exec=/usr/bin/drellion --idle 5\n"
              "Icon=drellion\n"
              "Terminal=false\n"
              "NoDisplay=true\n"
              "X-GNOME-Autostart-enabled=true\n");
    // Between them the paths hold a space, both kinds of quote, "$", backticks, a backslash, "%"
    // and ";". Each must come back unchanged and as a single word.
    for (const char* program : {"/usr/bin/drellion", "/opt/my saver/drellion", "/home/a\"b/$HOME/`x`/back\\slash/drellion",
                                "/srv/100%/drellion", "/srv/it's;here/drellion"}) {
        EXPECT_EQ(LaunchedCommand(AutostartEntryText(program, 30)), (std::vector<std::string>{program, "--idle", "30"}))
            << program;
    }
}

TEST(LinuxAutostart, OnWritesTheEntryAndOffRemovesIt) {
    test::TempFolder folder;
    const auto entry = folder.Path() / "config" / "autostart" / "drellion.desktop";
    XdgIdleStartup startup(entry, "/usr/bin/drellion");
    // Zero minutes means off, and any other number used here writes the entry.
    startup.Apply(0);
    EXPECT_FALSE(std::filesystem::exists(entry)) << "off without an entry is off already";
    startup.Apply(12);
    EXPECT_EQ(folder.Read("config/autostart/drellion.desktop"), AutostartEntryText("/usr/bin/drellion", 12))
        << "the folders are made";
    // Applying again replaces the existing entry, so the old 12 minutes must be gone from the
    // command.
    startup.Apply(3);
    EXPECT_EQ(LaunchedCommand(folder.Read("config/autostart/drellion.desktop")),
              (std::vector<std::string>{"/usr/bin/drellion", "--idle", "3"}));
    startup.Apply(0);
    EXPECT_FALSE(std::filesystem::exists(entry));
    // Only the entry is removed and its folder stays, which is what allows the folder to be looked
    // into here.
    EXPECT_TRUE(std::filesystem::is_empty(entry.parent_path())) << "no temporary file left";
}

TEST(LinuxAutostart, AFailureSaysWhichEntryAndWhatFollows) {
    test::TempFolder folder;
    // The autostart folder cannot be made where a file stands.
    folder.Write("config", "not a folder");
    const auto blocked = folder.Path() / "config" / "autostart" / "drellion.desktop";
    try {
        XdgIdleStartup(blocked, "/usr/bin/drellion").Apply(5);
        // Reached only when Apply returns without throwing. An exception of another type passes
        // the handler and fails the test as well.
        ADD_FAILURE() << "no error";
    } catch (const SaverError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Unable to write to " + blocked.string() + ": the screen saver will not start by itself");
    }
    // An entry that is a folder with something in it cannot be removed.
    const auto folderEntry = folder.Path() / "autostart" / "drellion.desktop";
    // Creates the entry itself as a folder too, and the folder inside keeps it from being empty.
    std::filesystem::create_directories(folderEntry / "inside");
    try {
        XdgIdleStartup(folderEntry, "/usr/bin/drellion").Apply(0);
        ADD_FAILURE() << "no error";
    } catch (const SaverError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Unable to remove " + folderEntry.string() + ": the screen saver still starts by itself");
    }
    // Without a home, or with a program path no entry can hold, nothing is written.
    for (const auto& [entry, program] : {std::pair<std::optional<std::filesystem::path>, std::filesystem::path>{
                                             std::nullopt, "/usr/bin/drellion"},
                                         {folder.Path() / "a" / "drellion.desktop", "/usr/bin/dre\nllion"},
                                         {folder.Path() / "b" / "drellion.desktop", ""}}) {
        // The three cases are no entry path, a line break in the program path, which would split
        // the Exec line, and an empty program path.
        EXPECT_THROW(XdgIdleStartup(entry, program).Apply(5), SaverError) << program;
        if (entry) {
            EXPECT_FALSE(std::filesystem::exists(*entry));
        }
    }
    // Without an entry path there is nothing to remove, so turning it off succeeds where turning
    // it on throws.
    EXPECT_NO_THROW(XdgIdleStartup(std::nullopt, "/usr/bin/drellion").Apply(0));
}

}  // namespace
}  // namespace drellion

// Windows only: the resources windres compiled into the program are the resource script's,
// byte for byte, and the Windows parts of the script are there (string 1, version, manifest).
#if defined(_WIN32)
#include "resources/find_resource.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include <windows.h>
#undef FindResource  // the core's FindResource(name, type), not the Win32 macro

namespace drellion {
namespace {

// One "NAME TYPE "file"" line of the resource script.
struct ScriptLine {
    std::string Name;
    std::string Type;
    std::string File;
};

// The resource lines of resources/drellion.rc.
std::vector<ScriptLine> ReadScript() {
    std::ifstream rc(DRELLION_SOURCE_DIR "/resources/drellion.rc");
    const std::regex line(R"re(^([A-Za-z_][A-Za-z0-9_]*)\s+([A-Z]+)\s+"([^"]+)")re");
    std::vector<ScriptLine> script;
    for (std::string text; std::getline(rc, text);) {
        std::smatch match;
        if (std::regex_search(text, match, line)) script.push_back({match[1], match[2], match[3]});
    }
    return script;
}

// The bytes of a file of resources/.
std::vector<std::uint8_t> ReadResourceFile(const std::string& file) {
    std::ifstream in(DRELLION_SOURCE_DIR "/resources/" + file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Win32Resources, EveryResourceOfTheScriptIsInTheProgramWithTheFilesBytes) {
    const std::vector<ScriptLine> script = ReadScript();
    // 33 tunnel pictures, loader, About logo, 5 TGAs, 3 bitmaps, icon, track, 2 texts.
    ASSERT_EQ(script.size(), 33u + 2 + 5 + 3 + 1 + 1 + 2);
    for (const ScriptLine& line : script) {
        const std::span<const std::uint8_t> found = TryFindResource(line.Name, line.Type);
        ASSERT_FALSE(found.empty()) << line.Name << " " << line.Type;
        // settings.txt is the build's configured copy (see the text resources' tests).
        if (line.Name == "Settings_txt") continue;
        std::vector<std::uint8_t> expected = ReadResourceFile(line.File);
        ASSERT_FALSE(expected.empty()) << line.File;
        // Windows keeps a BITMAP without its 14-byte file header.
        if (line.Type == "BITMAP") expected.erase(expected.begin(), expected.begin() + 14);
        EXPECT_TRUE(std::equal(found.begin(), found.end(), expected.begin(), expected.end()))
            << line.Name << " differs from " << line.File;
    }
}

TEST(Win32Resources, TheIconIsAnIconGroupThatWindowsLoads) {
    HMODULE module = GetModuleHandleA(nullptr);
    EXPECT_NE(FindResourceA(module, "MAINICON", MAKEINTRESOURCEA(14)), nullptr);  // RT_GROUP_ICON
    EXPECT_NE(LoadIconA(module, "MAINICON"), nullptr);
    // FindResource gives the same .ico bytes each time (made once).
    EXPECT_EQ(FindResource("MAINICON", "ICON").data(), FindResource("mainicon", "icon").data());
}

TEST(Win32Resources, StringOneNamesTheSaver) {
    char text[128] = {};
    ASSERT_GT(LoadStringA(GetModuleHandleA(nullptr), 1, text, sizeof text), 0);
    EXPECT_STREQ(text, "Drellion 3D Screensaver");
}

// The version block and the manifest carry project()'s version, the one --version prints.
TEST(Win32Resources, TheVersionBlockAndTheManifestCarryTheProjectVersion) {
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC block = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(16));  // RT_VERSION
    ASSERT_NE(block, nullptr);
    const auto* data = static_cast<const std::uint8_t*>(LockResource(LoadResource(module, block)));
    std::vector<std::uint8_t> copy(data, data + SizeofResource(module, block));
    wchar_t* text = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(copy.data(), L"\\StringFileInfo\\040904B0\\ProductVersion",
                               reinterpret_cast<void**>(&text), &length));
    const std::wstring wide(DRELLION_VERSION, DRELLION_VERSION + std::strlen(DRELLION_VERSION));
    EXPECT_EQ(std::wstring(text), wide);
    VS_FIXEDFILEINFO* fixed = nullptr;
    ASSERT_TRUE(VerQueryValueW(copy.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    const std::string numbers = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
                                std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
                                std::to_string(HIWORD(fixed->dwFileVersionLS));
    EXPECT_EQ(numbers, DRELLION_VERSION);

    HRSRC manifest = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));  // RT_MANIFEST
    ASSERT_NE(manifest, nullptr);
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module, manifest)));
    const std::string xml(bytes, SizeofResource(module, manifest));
    EXPECT_NE(xml.find("name=\"Drellion.Screensaver\" version=\"" DRELLION_VERSION ".0\""), std::string::npos);
}

TEST(Win32Resources, TheProgramHasAVersionBlockAndAManifest) {
    HMODULE module = GetModuleHandleA(nullptr);
    EXPECT_NE(FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(16)), nullptr);  // RT_VERSION
    HRSRC manifest = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));    // RT_MANIFEST
    ASSERT_NE(manifest, nullptr);
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module, manifest)));
    const std::string text(bytes, SizeofResource(module, manifest));
    EXPECT_NE(text.find("PerMonitorV2"), std::string::npos);
    EXPECT_NE(text.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    EXPECT_NE(text.find("asInvoker"), std::string::npos);
}

}  // namespace
}  // namespace drellion
#endif

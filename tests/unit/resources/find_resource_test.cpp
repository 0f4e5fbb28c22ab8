// Lookup of embedded resources: names and types without regard to case, clear misses, and a
// table that matches the Windows resource script line for line.
#include "resources/find_resource.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <string>

#if !defined(_WIN32)
#include "resources/embedded_resource_table.h"
#endif

namespace drellion {
namespace {

TEST(FindResource, MatchesNamesAndTypesWithoutRegardToCase) {
    const auto exact = FindResource("Texx_05", "JPEG");
    for (auto [name, type] : {std::pair{"TEXX_05", "jpeg"}, {"texx_05", "Jpeg"}, {"tExX_05", "JPEG"}}) {
        const auto found = FindResource(name, type);
        EXPECT_EQ(found.data(), exact.data()) << name << " " << type;
        EXPECT_EQ(found.size(), exact.size());
    }
    EXPECT_EQ(FindResource("SETTINGS_TXT", "TXT").data(), FindResource("Settings_txt", "txt").data());
}

TEST(FindResource, AMissingResourceIsAnErrorThatNamesIt) {
    for (auto [name, type] : {std::pair{"Texx_34", "JPEG"}, {"Texx_01", "TGA"}, {"", "JPEG"}, {"TRACK", ""}}) {
        try {
            FindResource(name, type);
            ADD_FAILURE() << "found " << name << "/" << type;
        } catch (const MissingResourceError& error) {
            EXPECT_NE(std::string(error.what()).find("\"" + std::string(name) + "\""), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find("\"" + std::string(type) + "\""), std::string::npos) << error.what();
        }
        EXPECT_TRUE(TryFindResource(name, type).empty());
    }
}

TEST(FindResource, BitmapsComeAsPackedDibsLikeOnWindows) {
    // The 14-byte "BM" file header is gone: the bytes start with the 40-byte BITMAPINFOHEADER.
    const auto dib = FindResource("LOGO_Prev", "BITMAP");
    ASSERT_GE(dib.size(), 40u);
    EXPECT_EQ(dib[0], 40);
    EXPECT_NE(dib[0], 'B');
}

#if !defined(_WIN32)
// (Windows: the resources are the compiled script itself; see platform/win32_resources_test.)
TEST(FindResource, TheLinkedTableIsTheResourceScript) {
    std::ifstream rc(DRELLION_SOURCE_DIR "/resources/drellion.rc");
    ASSERT_TRUE(rc);
    const std::regex line(R"re(^([A-Za-z_][A-Za-z0-9_]*)\s+([A-Z]+)\s+"([^"]+)")re");
    std::set<std::pair<std::string, std::string>> script;
    for (std::string text; std::getline(rc, text);) {
        std::smatch match;
        if (std::regex_search(text, match, line)) script.emplace(match[1], match[2]);
    }
    std::set<std::pair<std::string, std::string>> linked;
    for (const EmbeddedResource& resource : EmbeddedResources()) {
        linked.emplace(resource.Name, resource.Type);
        EXPECT_LT(resource.Begin, resource.End) << resource.Name << " is empty";
    }
    EXPECT_EQ(linked, script);
    // 33 tunnel pictures, loader, About logo, 5 TGAs, 3 bitmaps, icon, track, 2 texts.
    EXPECT_EQ(script.size(), 33u + 2 + 5 + 3 + 1 + 1 + 2);
}
#endif

}  // namespace
}  // namespace drellion

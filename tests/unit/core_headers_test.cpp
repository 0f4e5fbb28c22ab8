// The portable core stays free of window-system headers: only src/platform may include them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

TEST(CoreHeaders, NoWindowSystemHeaderOutsideThePlatformFolder) {
    const std::filesystem::path src = DRELLION_SOURCE_DIR "/src";
    const std::regex windowSystem(
        R"(^\s*#\s*include\s*[<"](windows\.h|winuser\.h|wingdi\.h|X11/.*|GL/glx.*|gtk/.*|gdk/.*)[>"])",
        std::regex::icase);
    int filesRead = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const std::filesystem::path relative = std::filesystem::relative(entry.path(), src);
        if (*relative.begin() == "platform") continue;
        std::ifstream file(entry.path());
        ++filesRead;
        int lineNumber = 0;
        for (std::string line; std::getline(file, line);) {
            ++lineNumber;
            EXPECT_FALSE(std::regex_search(line, windowSystem)) << relative.string() << ":" << lineNumber << ": " << line;
        }
    }
    EXPECT_GT(filesRead, 0) << "no core sources found under " << src;
}

}  // namespace

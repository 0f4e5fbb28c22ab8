// Every outside library's headers stay with their owners: window-system headers (Xlib, GTK,
// Win32, Wayland, EGL) in the shell of their platform (GTK in the views both Linux shells use), SDL, Vorbis and the tracker library in
// music/, GL in render/, libjpeg in the JPEG decoder. The rest of src/ is the portable core.
// And only the back ends in render/ call GL.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

// A family of headers and the places (folders or files under src/) that may include them.
struct HeaderOwner {
    const char* Family;
    const char* Pattern;  // the name between <> or "" of an #include
    std::vector<std::string> Owners;
};

const std::vector<HeaderOwner>& HeaderOwners() {
    static const std::vector<HeaderOwner> owners = {
        {"Win32", R"((windows|winuser|wingdi|commctrl|shellapi|shlobj|commdlg|dwmapi|wglext)\.h)", {"platform/win32/"}},
        {"Xlib and GLX", R"(X11/.*|GL/glx.*)", {"platform/x11/"}},
        {"GTK", R"((gtk|gdk)[-/].*)", {"platform/gtk/"}},
        // GLib's main context and GDBus: the idle process's waits and its session-bus service.
        {"GLib", R"((glib|gio)[-/].*|glib\.h)", {"platform/gtk/", "platform/linux/", "platform/x11/x11_idle.cpp"}},
        {"Wayland and EGL", R"(wayland-.*\.h|.*-client-protocol\.h|EGL/.*)", {"platform/wayland/"}},
        // The key table both Linux shells share names XKB's keysyms.
        {"XKB", R"(xkbcommon/.*)", {"platform/wayland/", "platform/linux/linux_keys.cpp"}},
        {"SDL", R"(SDL2?/.*|SDL.*\.h)", {"music/"}},
        {"Vorbis and the tracker library", R"(vorbis/.*|ogg/.*|libopenmpt/.*)", {"music/"}},
        {"OpenGL", R"(GL/(gl|glu|glext)\.h|GLES[23]/.*)", {"render/gl_api.h"}},
        {"libjpeg", R"(jpeglib\.h|turbojpeg\.h)", {"images/jpeg_decode.cpp"}},
    };
    return owners;
}

// True when `relative` lies in one of `owners`.
bool OwnedBy(const std::string& relative, const std::vector<std::string>& owners) {
    for (const std::string& owner : owners) {
        if (relative.rfind(owner, 0) == 0) return true;
    }
    return false;
}

TEST(CoreHeaders, OutsideHeadersAreIncludedOnlyByTheirOwners) {
    const std::filesystem::path src = DRELLION_SOURCE_DIR "/src";
    const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    int filesRead = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const std::string relative = std::filesystem::relative(entry.path(), src).generic_string();
        std::ifstream file(entry.path());
        ++filesRead;
        int lineNumber = 0;
        for (std::string line; std::getline(file, line);) {
            ++lineNumber;
            std::smatch match;
            if (!std::regex_search(line, match, include)) continue;
            const std::string header = match[1];
            for (const HeaderOwner& owner : HeaderOwners()) {
                if (!std::regex_match(header, std::regex(owner.Pattern, std::regex::icase))) continue;
                EXPECT_TRUE(OwnedBy(relative, owner.Owners))
                    << relative << ":" << lineNumber << " includes " << owner.Family << " header " << header;
            }
        }
    }
    EXPECT_GT(filesRead, 0) << "no sources found under " << src;
}

// A GL call: `gl` and a capital, then an opening parenthesis; GLX's own (glX…) are the X11
// shell's window-system calls.
const std::regex& GlCall() {
    static const std::regex call(R"((^|[^A-Za-z0-9_.>:])gl([A-WYZ][A-Za-z0-9]*)\s*\()");
    return call;
}

TEST(CoreHeaders, OnlyTheBackEndsCallGL) {
    const std::filesystem::path src = DRELLION_SOURCE_DIR "/src";
    int filesRead = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const std::string relative = std::filesystem::relative(entry.path(), src).generic_string();
        if (relative.rfind("render/", 0) == 0) continue;
        std::ifstream file(entry.path());
        ++filesRead;
        int lineNumber = 0;
        for (std::string line; std::getline(file, line);) {
            ++lineNumber;
            const std::string code = line.substr(0, line.find("//"));
            std::smatch match;
            EXPECT_FALSE(std::regex_search(code, match, GlCall()))
                << relative << ":" << lineNumber << " calls gl" << match[2] << " outside render/";
        }
    }
    EXPECT_GT(filesRead, 0) << "no sources found under " << src;
}

TEST(CoreHeaders, TheGlCallPatternKnowsACallFromItsLookAlikes) {
    for (const char* call : {"glFinish();", "    glBindTexture(GL_TEXTURE_2D, 0);", "x = glGetString (GL_VERSION);"}) {
        EXPECT_TRUE(std::regex_search(std::string(call), GlCall())) << call;
    }
    for (const char* other : {"glXSwapBuffers(display, window);", "gl_->Exists();", "gl_.Finish();",
                              "wglGetProcAddress(name);", "eglMakeCurrent(d, s, s, c);", "GlTextures(gl);"}) {
        EXPECT_FALSE(std::regex_search(std::string(other), GlCall())) << other;
    }
}

TEST(CoreHeaders, TheOwnerTableCatchesWhatItIsFor) {
    // A check that matched nothing would pass on any code: each family must know its headers.
    const std::vector<std::pair<std::string, const char*>> samples = {
        {"windows.h", "Win32"},       {"commctrl.h", "Win32"},       {"shellapi.h", "Win32"},    {"dwmapi.h", "Win32"},
        {"X11/Xlib.h", "Xlib and GLX"}, {"GL/glx.h", "Xlib and GLX"}, {"gtk/gtk.h", "GTK"},
        {"glib-unix.h", "GLib"}, {"SDL.h", "SDL"},             {"SDL2/SDL_audio.h", "SDL"},
        {"wayland-client.h", "Wayland and EGL"}, {"wayland-egl.h", "Wayland and EGL"},
        {"EGL/egl.h", "Wayland and EGL"}, {"xkbcommon/xkbcommon.h", "XKB"}, {"xkbcommon/xkbcommon-keysyms.h", "XKB"},
        {"xdg-shell-client-protocol.h", "Wayland and EGL"},
        {"GL/gl.h", "OpenGL"},          {"GLES3/gl3.h", "OpenGL"},    {"jpeglib.h", "libjpeg"},     {"vorbis/codec.h", "Vorbis and the tracker library"},
    };
    for (const auto& [header, family] : samples) {
        int matched = 0;
        for (const HeaderOwner& owner : HeaderOwners()) {
            if (std::regex_match(header, std::regex(owner.Pattern, std::regex::icase))) {
                ++matched;
                EXPECT_STREQ(owner.Family, family) << header;
            }
        }
        EXPECT_EQ(matched, 1) << header;
    }
}

}  // namespace

// Looking up a context's entry points.
#include "render/gl_functions.h"

#include <cstdio>
#include <cstring>

namespace drellion {
namespace {

// The entry point `name` through the lookup, else what the program links (`linked`).
template <typename T>
T Resolve(const GlLookup& lookup, const char* name, T linked) {
    // Calling an empty std::function throws, so a missing lookup is tested for first and counts as
    // finding nothing.
    void* found = lookup ? lookup(name) : nullptr;
    return found ? reinterpret_cast<T>(found) : linked;
}

}  // namespace

GlContextVersion ParseGlVersion(const char* version) {
    GlContextVersion parsed;
    if (!version) return parsed;
    const char* numbers = version;
    if (std::strncmp(version, "OpenGL ES", 9) == 0) {
        parsed.Es = true;
        // Skips whatever stands between the prefix and the number, so "OpenGL ES-CM 1.1" is read
        // from "1.1".
        numbers = std::strpbrk(version, "0123456789");
        if (!numbers) return parsed;
    }
    // Both numbers must be read: "3" alone would leave Major at 3, so the version falls back to
    // 0.0 while Es is kept.
    if (std::sscanf(numbers, "%d.%d", &parsed.Major, &parsed.Minor) != 2) parsed = {parsed.Es, 0, 0};
    return parsed;
}

GlFunctions LoadGlFunctions(const GlLookup& lookup) {
    GlFunctions gl;
#if defined(__EMSCRIPTEN__)
    // The browser's WebGL is linked whole.
#define DRELLION_GL_LINKED(result, name, parameters) gl.name = &::gl##name;
    DRELLION_GL_SHARED_FUNCTIONS(DRELLION_GL_LINKED)
    DRELLION_GL_LATER_FUNCTIONS(DRELLION_GL_LINKED)
#undef DRELLION_GL_LINKED
    (void)lookup;
#else
// The linked function's address also gives Resolve its pointer type; the later names pass nullptr,
// so their type is spelled out.
#define DRELLION_GL_OLD(result, name, parameters) gl.name = Resolve(lookup, "gl" #name, &::gl##name);
#define DRELLION_GL_NEW(result, name, parameters) \
    gl.name = Resolve<result(APIENTRY*) parameters>(lookup, "gl" #name, nullptr);
    DRELLION_GL_SHARED_FUNCTIONS(DRELLION_GL_OLD)
    DRELLION_GL_FIXED_FUNCTIONS(DRELLION_GL_OLD)
    DRELLION_GL_LATER_FUNCTIONS(DRELLION_GL_NEW)
#undef DRELLION_GL_OLD
#undef DRELLION_GL_NEW
#endif
    return gl;
}

GlContextVersion ReadGlVersion(const GlFunctions& gl) {
    return ParseGlVersion(reinterpret_cast<const char*>(gl.GetString(GL_VERSION)));
}

bool HasGlExtension(const GlFunctions& gl, const char* name) {
    const auto* list = reinterpret_cast<const char*>(gl.GetString(GL_EXTENSIONS));
    // A core-profile context returns null for this query, which counts as not listed.
    if (!list) return false;
    const std::size_t length = std::strlen(name);
    // Only whole words count: GL_ARB_texture_storage also matches the start of
    // GL_ARB_texture_storage_multisample, where '_' follows, so the search goes on one character
    // later.
    for (const char* at = std::strstr(list, name); at; at = std::strstr(at + 1, name)) {
        // Testing for the list's start first keeps at[-1] from reading before the string.
        const bool starts = at == list || at[-1] == ' ';
        const bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends) return true;
    }
    return false;
}

}  // namespace drellion

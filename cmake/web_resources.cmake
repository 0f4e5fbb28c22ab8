# The web build's resources: the files of resources/drellion.rc copied beside the page, a list
# the page fetches them by, and the lookup table that reads them from the page's in-memory
# file system, behind the same FindResource(name, type) as the other builds.

include("${CMAKE_CURRENT_LIST_DIR}/embedded_resources.cmake")

# The resources only the settings dialog, the About box and the preview use: not on the page.
set(DRELLION_WEB_LEFT_OUT MAINICON ABOUT_LOGO LOGO_Prev LOGO_ADJ LOGO_ABOUT)

# Adds the lookup table to `target` and copies the page's resources into `out_dir`/resources,
# listed in `out_dir`/resources/resources.json as [name, type, file] rows.
function(drellion_web_resources target rc_file out_dir)
    get_filename_component(resource_dir "${rc_file}" DIRECTORY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${rc_file}")
    drellion_read_rc("${rc_file}" names types files)
    set(rows "")
    set(table "")
    set(copied "")
    list(LENGTH names count)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
        list(GET names ${i} name)
        list(GET types ${i} type)
        list(GET files ${i} file)
        if(name IN_LIST DRELLION_WEB_LEFT_OUT)
            continue()
        endif()
        set(path "${resource_dir}/${file}")
        if(name STREQUAL "Settings_txt")
            drellion_configure_settings_txt("${path}" path)
        endif()
        set(copy "${out_dir}/resources/${file}")
        # settings.txt is configured into that very place already.
        if(NOT path STREQUAL copy)
            add_custom_command(OUTPUT "${copy}" COMMAND ${CMAKE_COMMAND} -E copy "${path}" "${copy}"
                               DEPENDS "${path}" VERBATIM)
            list(APPEND copied "${copy}")
        endif()
        list(APPEND rows "[\"${name}\", \"${type}\", \"${file}\"]")
        string(APPEND table "    {\"${name}\", \"${type}\", \"/resources/${file}\"},\n")
    endforeach()
    list(JOIN rows ",\n " rows_text)
    drellion_write_if_changed("${out_dir}/resources/resources.json" "[${rows_text}]\n")
    add_custom_target(${target}_files ALL DEPENDS ${copied})
    set(out_cpp "${CMAKE_CURRENT_BINARY_DIR}/embedded/web_resource_table.cpp")
    drellion_write_if_changed("${out_cpp}"
"// Generated from drellion.rc by the build: the page's resources, read from the files the page
// put into the in-memory file system before the program asked for them.
#include \"resources/embedded_resource_table.h\"

#include <fstream>

#include <emscripten/emscripten.h>

namespace drellion {
namespace {

// One resource's name, type and file.
struct WebResourceFile {
    const char* Name;
    const char* Type;
    const char* Path;
};

const WebResourceFile Files[] = {
${table}};

}  // namespace

// A file is read once it is there; one not there yet is an empty resource until it comes. The
// files are looked for again only when the page has written some since the last look (the
// page counts its writes): opening a file that is not there costs the in-memory file system
// a JavaScript exception, and the other groups' pictures never come.
const std::vector<EmbeddedResource>& EmbeddedResources() {
    constexpr std::size_t count = sizeof(Files) / sizeof(Files[0]);
    static std::vector<EmbeddedResource> table;
    static std::vector<std::vector<std::uint8_t>> bytes(count);
    static int writesSeen = -1;
    if (table.empty()) {
        for (const WebResourceFile& file : Files) table.push_back({file.Name, file.Type, nullptr, nullptr});
    }
    const int writes = EM_ASM_INT({ return Module.drellionFilesWritten | 0; });
    if (writes == writesSeen) return table;
    writesSeen = writes;
    for (std::size_t i = 0; i < count; ++i) {
        if (!bytes[i].empty()) continue;
        // In one read: the track alone is 2.4 MB, which a byte at a time took ~70 ms.
        std::ifstream in(Files[i].Path, std::ios::binary | std::ios::ate);
        if (!in) continue;
        const std::streamoff size = in.tellg();
        if (size <= 0) continue;
        bytes[i].resize(static_cast<std::size_t>(size));
        in.seekg(0);
        if (!in.read(reinterpret_cast<char*>(bytes[i].data()), size)) {
            bytes[i].clear();
            continue;
        }
        table[i].Begin = bytes[i].data();
        table[i].End = bytes[i].data() + bytes[i].size();
    }
    return table;
}

}  // namespace drellion
")
    target_sources(${target} PRIVATE "${out_cpp}")
endfunction()

# Links the files named in resources/drellion.rc into a Linux target with .incbin, behind
# the same name/type table that Windows gets from the resource compiler.

# Writes `content` byte for byte to `path`, touching the file only when it changes.
function(drellion_write_if_changed path content)
    file(WRITE "${path}.new" "${content}")
    file(COPY_FILE "${path}.new" "${path}" ONLY_IF_DIFFERENT)
    file(REMOVE "${path}.new")
endfunction()

# Reads the rc script's "NAME TYPE "file"" lines into three parallel lists.
function(drellion_read_rc rc_file out_names out_types out_files)
    file(STRINGS "${rc_file}" lines REGEX "^[A-Za-z_][A-Za-z0-9_]*[ \t]+[A-Z]+[ \t]+\"[^\"]+\"")
    set(names "")
    set(types "")
    set(files "")
    foreach(line IN LISTS lines)
        string(REGEX MATCH "^([A-Za-z_][A-Za-z0-9_]*)[ \t]+([A-Z]+)[ \t]+\"([^\"]+)\"" _ "${line}")
        list(APPEND names "${CMAKE_MATCH_1}")
        list(APPEND types "${CMAKE_MATCH_2}")
        list(APPEND files "${CMAKE_MATCH_3}")
    endforeach()
    set(${out_names} "${names}" PARENT_SCOPE)
    set(${out_types} "${types}" PARENT_SCOPE)
    set(${out_files} "${files}" PARENT_SCOPE)
endfunction()

# Writes settings.txt with the configured home-page address into the build tree and
# returns its path; the committed file carries the default address.
function(drellion_configure_settings_txt source out_path)
    if(NOT DRELLION_HOME_URL MATCHES "^https?://[^ \t\r\n\"@]+$")
        message(FATAL_ERROR "DRELLION_HOME_URL must be one http or https address without blanks, quotes or @")
    endif()
    file(READ "${source}" content)
    string(REGEX REPLACE "main_web_site_url = [^\r\n]*" "main_web_site_url = ${DRELLION_HOME_URL}"
           content "${content}")
    set(target_path "${CMAKE_BINARY_DIR}/resources/text/settings.txt")
    # CMake strings lose the CRs of the file; the file is CR LF throughout, so write it so.
    file(CONFIGURE OUTPUT "${target_path}" CONTENT "${content}" @ONLY NEWLINE_STYLE CRLF)
    set(${out_path} "${target_path}" PARENT_SCOPE)
endfunction()

# Adds the assembler file and the lookup table of every rc resource to `target`, or with
# ONLY name... of those resources alone. A program given a table of its own gets it before
# any library's: the linker then takes no other table from the libraries.
function(drellion_embed_resources target rc_file)
    cmake_parse_arguments(PARSE_ARGV 2 E "" "" "ONLY")
    get_filename_component(resource_dir "${rc_file}" DIRECTORY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${rc_file}")
    drellion_read_rc("${rc_file}" names types files)
    set(asm "\t.section .rodata\n")
    set(table "")
    set(dependencies "")
    list(LENGTH names count)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
        list(GET names ${i} name)
        list(GET types ${i} type)
        list(GET files ${i} file)
        if(E_ONLY AND NOT name IN_LIST E_ONLY)
            continue()
        endif()
        set(path "${resource_dir}/${file}")
        if(name STREQUAL "Settings_txt")
            drellion_configure_settings_txt("${path}" path)
        endif()
        list(APPEND dependencies "${path}")
        string(MAKE_C_IDENTIFIER "${target}_resource_${i}" symbol)
        string(APPEND asm "\t.balign 16\n${symbol}_begin:\n\t.incbin \"${path}\"\n${symbol}_end:\n")
        string(APPEND asm "\t.globl ${symbol}_begin\n\t.globl ${symbol}_end\n")
        string(APPEND table "    {\"${name}\", \"${type}\", ${symbol}_begin, ${symbol}_end},\n")
        string(APPEND declarations "extern \"C\" const std::uint8_t ${symbol}_begin[];\n")
        string(APPEND declarations "extern \"C\" const std::uint8_t ${symbol}_end[];\n")
    endforeach()
    foreach(wanted IN LISTS E_ONLY)
        if(NOT wanted IN_LIST names)
            message(FATAL_ERROR "${rc_file} has no resource ${wanted}")
        endif()
    endforeach()
    string(APPEND asm "\t.section .note.GNU-stack,\"\",@progbits\n")
    set(out_dir "${CMAKE_CURRENT_BINARY_DIR}/embedded/${target}")
    drellion_write_if_changed("${out_dir}/embedded_resources.S" "${asm}")
    drellion_write_if_changed("${out_dir}/embedded_resource_table.cpp"
"// Generated from drellion.rc by the build: the table of resources linked into the binary.
#include \"resources/embedded_resource_table.h\"

${declarations}
namespace drellion {

const std::vector<EmbeddedResource>& EmbeddedResources() {
    static const std::vector<EmbeddedResource> table = {
${table}    };
    return table;
}

}  // namespace drellion
")
    set_source_files_properties("${out_dir}/embedded_resources.S" PROPERTIES OBJECT_DEPENDS "${dependencies}")
    target_sources(${target} PRIVATE "${out_dir}/embedded_resources.S" "${out_dir}/embedded_resource_table.cpp")
endfunction()

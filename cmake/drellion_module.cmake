# One library per folder of src/ (a module), linked only downward. Every module records the
# modules it links; scripts/check-module-graph then fails the build when a file includes a
# module its own does not link, directly or through what that links, and on any cycle.

set_property(GLOBAL PROPERTY DRELLION_MODULE_LINES "")

# drellion_module(<folder> [SOURCES file...] [DEPENDS module...] [LIBS target...]
#                 [PRIVATE_LIBS target...])
# Sources are relative to src/<folder>; a module without sources is headers only. DEPENDS
# names folders of src/ (e.g. images, platform/x11); LIBS are outside libraries.
function(drellion_module folder)
    cmake_parse_arguments(PARSE_ARGV 1 M "" "" "SOURCES;DEPENDS;LIBS;PRIVATE_LIBS")
    string(REPLACE "/" "_" target "drellion_${folder}")
    set(dep_targets "")
    foreach(dep IN LISTS M_DEPENDS)
        string(REPLACE "/" "_" dep_target "drellion_${dep}")
        list(APPEND dep_targets ${dep_target})
    endforeach()
    if(M_SOURCES)
        list(TRANSFORM M_SOURCES PREPEND "${DRELLION_SOURCE_ROOT}/${folder}/")
        add_library(${target} STATIC ${M_SOURCES})
        target_include_directories(${target} PUBLIC "${DRELLION_SOURCE_ROOT}")
        target_link_libraries(${target} PUBLIC ${dep_targets} ${M_LIBS}
                              PRIVATE ${M_PRIVATE_LIBS} drellion_warnings)
        add_dependencies(${target} drellion_module_check)
    else()
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE "${DRELLION_SOURCE_ROOT}")
        target_link_libraries(${target} INTERFACE ${dep_targets} ${M_LIBS})
    endif()
    list(JOIN M_DEPENDS " " deps_text)
    set_property(GLOBAL APPEND PROPERTY DRELLION_MODULE_LINES "${folder}: ${deps_text}")
endfunction()

# Writes the declared modules and runs the include check whenever a source changes.
function(drellion_check_modules)
    get_property(lines GLOBAL PROPERTY DRELLION_MODULE_LINES)
    list(JOIN lines "\n" text)
    set(declared "${CMAKE_BINARY_DIR}/drellion_modules.txt")
    file(WRITE "${declared}.new" "${text}\n")
    file(COPY_FILE "${declared}.new" "${declared}" ONLY_IF_DIFFERENT)
    file(REMOVE "${declared}.new")
    file(GLOB_RECURSE watched CONFIGURE_DEPENDS "${DRELLION_SOURCE_ROOT}/*.h" "${DRELLION_SOURCE_ROOT}/*.cpp")
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    set(stamp "${CMAKE_BINARY_DIR}/drellion_modules.checked")
    add_custom_command(OUTPUT "${stamp}"
        COMMAND Python3::Interpreter "${PROJECT_SOURCE_DIR}/scripts/check-module-graph" --quiet
                --src "${DRELLION_SOURCE_ROOT}" --declared "${declared}" --stamp "${stamp}"
        DEPENDS ${watched} "${declared}" "${PROJECT_SOURCE_DIR}/scripts/check-module-graph"
        COMMENT "Checking that modules include only what they link"
        VERBATIM)
    # Every module library depends on this target (it may be defined after them).
    add_custom_target(drellion_module_check DEPENDS "${stamp}")
endfunction()

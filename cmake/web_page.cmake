# The web shell's program and the page around it, written into the build folder:
# index.html, drellion-page.js, drellion.css, drellion.js, drellion.wasm, resources/, and
# drellion-single.html, the same page in one file (code, wasm and resources inside) that runs
# when opened from disk.
file(GLOB web_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/platform/web/*.cpp")
add_executable(drellion ${web_sources})
target_link_libraries(drellion PRIVATE drellion_shell drellion_display drellion_resources drellion_warnings)
set_property(GLOBAL APPEND PROPERTY DRELLION_MODULE_LINES
             "platform/web: shell display files images music platform render resources settings")
set_target_properties(drellion PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
target_link_options(drellion PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sFORCE_FILESYSTEM=1 -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency -sENVIRONMENT=web
    -sDISABLE_EXCEPTION_CATCHING=0 -sHTML5_SUPPORT_DEFERRING_USER_SENSITIVE_REQUESTS=0)
target_compile_options(drellion_warnings INTERFACE -sDISABLE_EXCEPTION_CATCHING=0)
# EM_ASM names its arguments $0, $1 …
set_source_files_properties(${web_sources} PROPERTIES COMPILE_OPTIONS -Wno-dollar-in-identifier-extension)

set(page_dir "${CMAKE_CURRENT_SOURCE_DIR}/platform/web/page")
set(page_files index.html drellion-page.js drellion.css)
set(page_copies "")
foreach(page_file IN LISTS page_files)
    add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/${page_file}"
                       COMMAND ${CMAKE_COMMAND} -E copy "${page_dir}/${page_file}" "${CMAKE_BINARY_DIR}/${page_file}"
                       DEPENDS "${page_dir}/${page_file}" VERBATIM)
    list(APPEND page_copies "${CMAKE_BINARY_DIR}/${page_file}")
endforeach()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/drellion-single.html"
    COMMAND Python3::Interpreter "${PROJECT_SOURCE_DIR}/cmake/web_single_file.py" "${CMAKE_BINARY_DIR}"
    DEPENDS drellion drellion_resources_files ${page_copies} "${PROJECT_SOURCE_DIR}/cmake/web_single_file.py"
            "${CMAKE_BINARY_DIR}/resources/resources.json"
    COMMENT "Writing the single-file page" VERBATIM)
add_custom_target(drellion_page ALL DEPENDS ${page_copies} "${CMAKE_BINARY_DIR}/drellion-single.html")

# The Linux shells are not built here.
set_property(GLOBAL APPEND PROPERTY DRELLION_MODULE_LINES "platform/linux: platform shell")
set_property(GLOBAL APPEND PROPERTY DRELLION_MODULE_LINES
             "platform/gtk: dialog files images platform resources settings")
set_property(GLOBAL APPEND PROPERTY DRELLION_MODULE_LINES
             "platform/x11: platform/linux shell display dialog files images music platform render resources settings")
set_property(GLOBAL APPEND PROPERTY DRELLION_MODULE_LINES
             "platform/wayland: platform/linux shell display files platform render settings")
set_property(GLOBAL APPEND PROPERTY DRELLION_MODULE_LINES
             "platform/linux_main: platform/wayland platform/x11 platform/linux shell resources")
set_property(GLOBAL APPEND PROPERTY DRELLION_MODULE_LINES
             "platform/linux_settings: platform/gtk platform/linux_main platform/x11 platform/linux shell")
set_property(GLOBAL APPEND PROPERTY DRELLION_MODULE_LINES "platform/linux_music: music")

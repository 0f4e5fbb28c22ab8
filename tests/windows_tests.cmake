# The Windows build's tests, run by CTest under Wine 64-bit on a private Xvfb display, one at a
# time (the windows test preset): the core's unit tests as one GoogleTest executable, and the
# end-to-end tests of drellion.scr (Python scripts that start it under Wine themselves).

# GoogleTest from Debian's source (package googletest), built with the cross compilers.
set(DRELLION_GOOGLETEST_SOURCE "/usr/src/googletest" CACHE PATH "GoogleTest's source (Debian: googletest)")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory("${DRELLION_GOOGLETEST_SOURCE}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)

# The Wine session the tests share: tests/wine/wine-session starts it as a CTest fixture and
# tests/wine/wine-run, the emulator, runs each Windows program in it.
set(wine_state "${CMAKE_BINARY_DIR}/wine")
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_SOURCE_DIR}/wine/wine-run;${wine_state}")
add_test(NAME wine_session_start COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/wine/wine-session" start "${wine_state}")
add_test(NAME wine_session_stop COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/wine/wine-session" stop "${wine_state}")
set_tests_properties(wine_session_start PROPERTIES FIXTURES_SETUP wine TIMEOUT 600 LABELS wine)
set_tests_properties(wine_session_stop PROPERTIES FIXTURES_CLEANUP wine TIMEOUT 120 LABELS wine)

find_package(Vorbis CONFIG REQUIRED)  # the tests decode Ogg Vorbis themselves

# The unit tests, less the Linux-only ones: the X11 and Wayland keymaps, the XScreenSaver settings pane, and
# the player on SDL's disk driver (it counts threads and files in /proc and uses setenv).
file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS unit/*.cpp support/*.cpp)
list(FILTER test_sources EXCLUDE REGEX "/unit/platform/(x11|wayland|linux|gtk)_[^/]*$")
list(FILTER test_sources EXCLUDE REGEX "/unit/packaging/xscreensaver_[^/]*$")
list(FILTER test_sources EXCLUDE REGEX "/unit/music/sound_output_test\\.cpp$")
# The track's section figures are measured by the same code as the generator's --music-table.
set(track_figures_source "${PROJECT_SOURCE_DIR}/tools/music/spectrum_figures.cpp")
set_source_files_properties("${track_figures_source}" PROPERTIES INCLUDE_DIRECTORIES "${PROJECT_SOURCE_DIR}/tools")
add_executable(drellion_tests ${test_sources} "${track_figures_source}")
target_include_directories(drellion_tests PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}")
target_link_libraries(drellion_tests PRIVATE drellion_core drellion_platform_null drellion_resources Vorbis::vorbisfile
                      GTest::gtest_main drellion_warnings)
target_link_options(drellion_tests PRIVATE -static)
target_compile_definitions(drellion_tests PRIVATE
    DRELLION_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    DRELLION_HOME_URL="${DRELLION_HOME_URL}"
    DRELLION_VERSION="${PROJECT_VERSION}")
target_link_libraries(drellion_tests PRIVATE version)  # VerQueryValueW
# One test for the whole executable: discovering each test under Wine costs a start each.
add_test(NAME drellion_tests COMMAND drellion_tests --gtest_brief=1)
set_tests_properties(drellion_tests PROPERTIES FIXTURES_REQUIRED wine LABELS unit TIMEOUT 900)

# The back ends drawn and read back on a WGL context (Wine's goes to the X server's GLX).
add_executable(drellion_gl_tests gl/backend_comparison_test.cpp gl/gl_contexts_wgl.cpp)
target_include_directories(drellion_gl_tests PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}")
target_link_libraries(drellion_gl_tests PRIVATE drellion_core drellion_resources GTest::gtest_main drellion_warnings
                      opengl32 gdi32 user32)
target_link_options(drellion_gl_tests PRIVATE -static)
add_test(NAME gl_backends_wgl COMMAND drellion_gl_tests)
set_tests_properties(gl_backends_wgl PROPERTIES FIXTURES_REQUIRED wine LABELS "e2e;wine" TIMEOUT 600)

# The stand-in for the Screen Saver Settings preview monitor, beside drellion.scr.
add_executable(preview_host win32/preview_host.cpp)
target_link_options(preview_host PRIVATE -static)
target_link_libraries(preview_host PRIVATE drellion_warnings)
set_target_properties(preview_host PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")

# End to end: each script runs drellion.scr under its own Wine session on its own Xvfb display
# (a prefix of its own, so it never stops the unit tests' server).
find_program(PYTHON3 python3 REQUIRED)
file(GLOB e2e_windows_scripts CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/e2e_windows/test_*.py")
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/screenshots")
foreach(script IN LISTS e2e_windows_scripts)
    get_filename_component(name "${script}" NAME_WE)
    add_test(NAME e2e_windows_${name} COMMAND "${PYTHON3}" -m unittest -v ${name}
             WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/e2e_windows")
    set_tests_properties(e2e_windows_${name} PROPERTIES LABELS "e2e;wine" TIMEOUT 600 RUN_SERIAL ON
        ENVIRONMENT "DRELLION_SCR=$<TARGET_FILE:drellion>;DRELLION_SETUP=${CMAKE_BINARY_DIR}/drellion-setup.exe;DRELLION_SETUP_SCR=${CMAKE_BINARY_DIR}/packaging/windows/staged/drellion.scr;DRELLION_VERSION=${PROJECT_VERSION};DRELLION_WINDOWS_BINARY=$<TARGET_FILE:drellion>;DRELLION_PREVIEW_HOST=$<TARGET_FILE:preview_host>;DRELLION_WINEPREFIX=${wine_state}/e2e-prefix;DRELLION_SHOTS=${CMAKE_BINARY_DIR}/screenshots")
endforeach()
set_tests_properties(e2e_windows_test_wine_setup PROPERTIES LABELS "e2e;wine;package")

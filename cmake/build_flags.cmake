# Flags for every target: no build paths in what is built (a release is the same bytes in any
# folder), and on Linux the hardening Debian asks of a package.

# __FILE__, assertions and debugging information name files relative to the source and build
# folders.
add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=" "-ffile-prefix-map=${PROJECT_BINARY_DIR}/=")

# GCC 12 warns of overlapping copies inside std::string's operator+ once it inlines them at
# -O2 and above (GCC bug 105329, a false positive): a warning still, never a failed build.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-error=restrict>)
endif()

if(WIN32)
    # No link time in the PE header: the same sources make the same drellion.scr.
    add_link_options(-Wl,--no-insert-timestamp)
elseif(NOT EMSCRIPTEN)
    # Position-independent executables, the stack protector and clash protection, control-flow
    # protection, full RELRO with immediate binding; fortified functions where the optimiser
    # runs (glibc warns about them without it).
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    include(CheckPIESupported)
    check_pie_supported()
    add_compile_options(-fstack-protector-strong -fstack-clash-protection
                        "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
    include(CheckCXXCompilerFlag)
    check_cxx_compiler_flag(-fcf-protection DRELLION_HAS_CF_PROTECTION)
    if(DRELLION_HAS_CF_PROTECTION)
        add_compile_options(-fcf-protection)
    endif()
    add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()

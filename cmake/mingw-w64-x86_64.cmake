# Cross-compiles for 64-bit Windows with mingw-w64's posix-thread compilers (the win32 thread
# model of GCC 12 has no std::thread), finding libraries only in the Windows dependency prefix
# that scripts/build-windows-deps fills. Used by the `windows` preset and by that script.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(DRELLION_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${DRELLION_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DRELLION_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${DRELLION_MINGW_TRIPLE}-windres)
set(CMAKE_AR /usr/bin/${DRELLION_MINGW_TRIPLE}-ar CACHE FILEPATH "Archiver")
set(CMAKE_RANLIB /usr/bin/${DRELLION_MINGW_TRIPLE}-ranlib CACHE FILEPATH "Archive indexer")
set(CMAKE_OBJDUMP /usr/bin/${DRELLION_MINGW_TRIPLE}-objdump CACHE FILEPATH "Object dumper")

# The dependency cache: $DRELLION_WINDOWS_DEPS, else ~/.cache/drellion/windows-deps, exactly as
# scripts/build-windows-deps chooses it. Kept in the cache so a later run sees the same folder.
if(NOT DRELLION_WINDOWS_DEPS)
    if(DEFINED ENV{DRELLION_WINDOWS_DEPS} AND NOT "$ENV{DRELLION_WINDOWS_DEPS}" STREQUAL "")
        set(deps "$ENV{DRELLION_WINDOWS_DEPS}")
    else()
        set(deps "$ENV{HOME}/.cache/drellion/windows-deps")
    endif()
    set(DRELLION_WINDOWS_DEPS "${deps}" CACHE PATH
        "Cache folder of the Windows dependencies (scripts/build-windows-deps)")
    unset(deps)
endif()
set(DRELLION_WINDOWS_PREFIX "${DRELLION_WINDOWS_DEPS}/prefix")
# try_compile projects read this file again; hand them the same folder.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES DRELLION_WINDOWS_DEPS)

set(CMAKE_FIND_ROOT_PATH "${DRELLION_WINDOWS_PREFIX}" /usr/${DRELLION_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
list(APPEND CMAKE_PREFIX_PATH "${DRELLION_WINDOWS_PREFIX}")

# pkg-config sees the prefix's .pc files and none of the build machine's.
set(ENV{PKG_CONFIG_LIBDIR} "${DRELLION_WINDOWS_PREFIX}/lib/pkgconfig:${DRELLION_WINDOWS_PREFIX}/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

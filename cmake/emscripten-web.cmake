# The web build's toolchain: Debian's emscripten, and the decoders scripts/build-web-deps
# built for wasm ($DRELLION_WEB_DEPS/prefix, default ~/.cache/drellion/web-deps/prefix).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
if(DEFINED ENV{DRELLION_WEB_DEPS})
    set(DRELLION_WEB_PREFIX "$ENV{DRELLION_WEB_DEPS}/prefix")
else()
    set(DRELLION_WEB_PREFIX "$ENV{HOME}/.cache/drellion/web-deps/prefix")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${DRELLION_WEB_PREFIX}")

# The outside libraries of the web build, under the names the native builds link: libjpeg and
# libvorbisfile from the wasm prefix scripts/build-web-deps fills, and empty stand-ins for
# OpenGL (WebGL is linked by emscripten itself) and threads (none: the page must run from any
# static host and from disk, where a browser gives no shared memory).
if(NOT EXISTS "${DRELLION_WEB_PREFIX}/lib/libvorbisfile.a" OR NOT EXISTS "${DRELLION_WEB_PREFIX}/lib/libjpeg.a")
    message(FATAL_ERROR "No wasm libraries in ${DRELLION_WEB_PREFIX}: run scripts/build-web-deps")
endif()
add_library(JPEG::JPEG STATIC IMPORTED)
set_target_properties(JPEG::JPEG PROPERTIES IMPORTED_LOCATION "${DRELLION_WEB_PREFIX}/lib/libjpeg.a"
                      INTERFACE_INCLUDE_DIRECTORIES "${DRELLION_WEB_PREFIX}/include")
add_library(drellion_web_ogg STATIC IMPORTED)
set_target_properties(drellion_web_ogg PROPERTIES IMPORTED_LOCATION "${DRELLION_WEB_PREFIX}/lib/libogg.a")
add_library(drellion_web_vorbis STATIC IMPORTED)
set_target_properties(drellion_web_vorbis PROPERTIES IMPORTED_LOCATION "${DRELLION_WEB_PREFIX}/lib/libvorbis.a"
                      INTERFACE_LINK_LIBRARIES drellion_web_ogg)
add_library(drellion_music_libs INTERFACE)
target_include_directories(drellion_music_libs INTERFACE "${DRELLION_WEB_PREFIX}/include")
target_link_libraries(drellion_music_libs INTERFACE "${DRELLION_WEB_PREFIX}/lib/libvorbisfile.a" drellion_web_vorbis)
add_library(PkgConfig::MUSIC_LIBS ALIAS drellion_music_libs)
add_library(OpenGL::GL INTERFACE IMPORTED)
add_library(Threads::Threads INTERFACE IMPORTED)

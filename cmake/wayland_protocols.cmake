# The Wayland protocols the shell speaks, as C code made by wayland-scanner at build time:
# xdg-shell, xdg-output and ext-idle-notify from wayland-protocols, wlr-gamma-control from protocols/ (no
# Debian package ships it), org_kde_kwin_idle from plasma-wayland-protocols.
pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
pkg_get_variable(WAYLAND_SCANNER wayland-scanner wayland_scanner)
if(NOT WAYLAND_PROTOCOLS_DIR OR NOT WAYLAND_SCANNER)
    message(FATAL_ERROR "wayland-protocols and wayland-scanner are needed: run scripts/install-deps run")
endif()

find_package(PlasmaWaylandProtocols REQUIRED)

set(wayland_protocol_dir "${CMAKE_BINARY_DIR}/wayland-protocols")
file(MAKE_DIRECTORY "${wayland_protocol_dir}")
set(wayland_protocol_sources "")
# drellion_wayland_protocol(<name> <xml>): <name>-client-protocol.h and <name>-protocol.c.
function(drellion_wayland_protocol name xml)
    set(header "${wayland_protocol_dir}/${name}-client-protocol.h")
    set(code "${wayland_protocol_dir}/${name}-protocol.c")
    add_custom_command(OUTPUT "${header}" "${code}"
        COMMAND "${WAYLAND_SCANNER}" client-header "${xml}" "${header}"
        COMMAND "${WAYLAND_SCANNER}" private-code "${xml}" "${code}"
        DEPENDS "${xml}" VERBATIM)
    set(wayland_protocol_sources ${wayland_protocol_sources} "${header}" "${code}" PARENT_SCOPE)
endfunction()

drellion_wayland_protocol(xdg-shell "${WAYLAND_PROTOCOLS_DIR}/stable/xdg-shell/xdg-shell.xml")
drellion_wayland_protocol(xdg-output-unstable-v1
                          "${WAYLAND_PROTOCOLS_DIR}/unstable/xdg-output/xdg-output-unstable-v1.xml")
drellion_wayland_protocol(ext-idle-notify-v1
                          "${WAYLAND_PROTOCOLS_DIR}/staging/ext-idle-notify/ext-idle-notify-v1.xml")
drellion_wayland_protocol(kde-idle "${PLASMA_WAYLAND_PROTOCOLS_DIR}/idle.xml")
drellion_wayland_protocol(wlr-gamma-control-unstable-v1
                          "${PROJECT_SOURCE_DIR}/protocols/wlr-gamma-control-unstable-v1.xml")

# Generated code: built without the project's warnings.
add_library(drellion_wayland_protocols STATIC ${wayland_protocol_sources})
target_include_directories(drellion_wayland_protocols PUBLIC "${wayland_protocol_dir}")
target_link_libraries(drellion_wayland_protocols PUBLIC PkgConfig::WAYLAND)

# SPDX-License-Identifier: MIT
# Client code for Wayland protocols, made by wayland-scanner at build time from their XML
# descriptions: the project's own (protocols/) or those of the system's wayland-protocols.
#
#   fishsaver_wayland_protocols(TARGET XML...)
#
# Each XML file gives its client header (NAME-client-protocol.h, NAME being the file's name
# without .xml) and its glue code, both added to TARGET; the folder of the headers is on TARGET's
# public include path, so `#include "xdg-shell-client-protocol.h"` works in TARGET and its users.
# A path that is not absolute is looked up in the project's protocols/ folder first, then under
# wayland-protocols' folder ("stable/xdg-shell/xdg-shell.xml").
find_program(WAYLAND_SCANNER wayland-scanner REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
if(NOT WAYLAND_PROTOCOLS_DIR)
  set(WAYLAND_PROTOCOLS_DIR /usr/share/wayland-protocols)
endif()

function(fishsaver_wayland_protocols target)
  set(out_dir "${CMAKE_CURRENT_BINARY_DIR}/protocols")
  file(MAKE_DIRECTORY "${out_dir}")
  foreach(xml IN LISTS ARGN)
    if(IS_ABSOLUTE "${xml}")
      set(path "${xml}")
    elseif(EXISTS "${PROJECT_SOURCE_DIR}/protocols/${xml}")
      set(path "${PROJECT_SOURCE_DIR}/protocols/${xml}")
    else()
      set(path "${WAYLAND_PROTOCOLS_DIR}/${xml}")
    endif()
    if(NOT EXISTS "${path}")
      message(FATAL_ERROR "Wayland protocol ${xml} not found (looked at ${path})")
    endif()
    get_filename_component(name "${path}" NAME_WE)
    set(header "${out_dir}/${name}-client-protocol.h")
    set(code "${out_dir}/${name}-protocol.c")
    add_custom_command(OUTPUT "${header}"
      COMMAND "${WAYLAND_SCANNER}" client-header "${path}" "${header}"
      DEPENDS "${path}" VERBATIM)
    add_custom_command(OUTPUT "${code}"
      COMMAND "${WAYLAND_SCANNER}" private-code "${path}" "${code}"
      DEPENDS "${path}" VERBATIM)
    target_sources(${target} PRIVATE "${header}" "${code}")
  endforeach()
  target_include_directories(${target} SYSTEM PUBLIC "${out_dir}")
endfunction()

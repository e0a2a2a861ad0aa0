# SPDX-License-Identifier: MIT
# Installs the program, the desktop entry of its settings dialog, its icon in every size, its
# configuration file for xscreensaver's settings dialog, the desktop entry that screen-saver hosts
# such as mate-screensaver read for display modules, the software centres' entry (AppStream), the
# manual page, the licence and the changelog (debian/copyright and debian/changelog, the same
# files the Debian package carries).
#
# xscreensaver runs display modules from its own folder (/usr/libexec/xscreensaver on Debian).
# Installed with the prefix /usr, the program is put there too; with any other prefix (such as the
# default /usr/local) "fishsaver --register" names it by its full path in the "programs:" list of
# ~/.xscreensaver instead, or a packager sets FISHSAVER_XSCREENSAVER_DIR. There it is a relative symbolic link to the program, so
# that one file is installed (and stripped) once.
include(GNUInstallDirs)

install(TARGETS fishsaver RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The program proper, which the launcher becomes (see src/core/commandline/Handoff.h).
install(TARGETS fishsaver-app RUNTIME DESTINATION "${CMAKE_INSTALL_LIBEXECDIR}/fishsaver")
install(FILES packaging/fishsaver-settings.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 32 48 64 128 256)
  install(FILES assets/icons/fishsaver-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME fishsaver.png)
endforeach()
install(FILES packaging/fishsaver.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
# The idle watcher's autostart entry, off by default: it sits where no session looks, and a user
# turns it on with "fishsaver --register-idle" (or by copying it into ~/.config/autostart).
install(FILES packaging/fishsaver-idle.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/fishsaver)
install(FILES packaging/fishsaver-screensaver.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications/screensavers RENAME fishsaver.desktop)

include(cmake/Metainfo.cmake)
install(FILES "${FISHSAVER_METAINFO}" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page and the changelog are installed compressed, as Debian has them (gzip -n: no
# name and no time in the file).
set(fishsaver_packaging_out "${PROJECT_BINARY_DIR}/packaging")
file(MAKE_DIRECTORY "${fishsaver_packaging_out}")
foreach(doc packaging/fishsaver.6 debian/changelog)
  get_filename_component(name "${doc}" NAME)
  add_custom_command(OUTPUT "${fishsaver_packaging_out}/${name}.gz"
    COMMAND gzip -9n -c "${PROJECT_SOURCE_DIR}/${doc}" > "${fishsaver_packaging_out}/${name}.gz"
    DEPENDS "${PROJECT_SOURCE_DIR}/${doc}" VERBATIM)
  list(APPEND fishsaver_compressed_docs "${fishsaver_packaging_out}/${name}.gz")
endforeach()
add_custom_target(fishsaver-docs ALL DEPENDS ${fishsaver_compressed_docs})
install(FILES "${fishsaver_packaging_out}/fishsaver.6.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES debian/copyright "${fishsaver_packaging_out}/changelog.gz"
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(FISHSAVER_XSCREENSAVER_DIR "" CACHE PATH
    "Folder of xscreensaver's display modules to put the program in (empty: only with prefix /usr)")
# The prefix is known for sure only when installing (cmake --install --prefix), so the choice is
# made then.
install(CODE "set(fishsaver_module_dir \"${FISHSAVER_XSCREENSAVER_DIR}\")
  set(fishsaver_bindir \"${CMAKE_INSTALL_BINDIR}\")")
install(CODE [[
  if(NOT fishsaver_module_dir AND CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    set(fishsaver_module_dir "/usr/libexec/xscreensaver")
  endif()
  if(fishsaver_module_dir)
    file(RELATIVE_PATH target "${fishsaver_module_dir}" "${CMAKE_INSTALL_PREFIX}/${fishsaver_bindir}/fishsaver")
    set(link "$ENV{DESTDIR}${fishsaver_module_dir}/fishsaver")
    message(STATUS "Installing: ${link} -> ${target}")
    file(MAKE_DIRECTORY "$ENV{DESTDIR}${fishsaver_module_dir}")
    file(CREATE_LINK "${target}" "${link}" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${link}")
  else()
    message(STATUS "xscreensaver: \"fishsaver --register\" adds \"${CMAKE_INSTALL_PREFIX}/${fishsaver_bindir}/fishsaver --root\" to the programs: list of ~/.xscreensaver")
  endif()
]])

# Installs the program, the desktop entry of its settings dialog, its icon in every size, and its
# configuration file for xscreensaver's settings dialog.
#
# xscreensaver runs display modules from its own folder (/usr/libexec/xscreensaver on Debian).
# Installed with the prefix /usr, the program is put there too; with any other prefix (such as the
# default /usr/local) the user names it in the "programs:" list of ~/.xscreensaver instead, or a
# packager sets FISHSAVER_XSCREENSAVER_DIR.
include(GNUInstallDirs)

install(TARGETS fishsaver RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES packaging/fishsaver-settings.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 32 48 64 128 256)
  install(FILES assets/icons/fishsaver-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME fishsaver.png)
endforeach()
install(FILES packaging/fishsaver.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)

set(FISHSAVER_XSCREENSAVER_DIR "" CACHE PATH
    "Folder of xscreensaver's display modules to put the program in (empty: only with prefix /usr)")
# The prefix is known for sure only when installing (cmake --install --prefix), so the choice is
# made then.
install(CODE "set(fishsaver_module_dir \"${FISHSAVER_XSCREENSAVER_DIR}\")")
install(CODE [[
  if(NOT fishsaver_module_dir AND CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    set(fishsaver_module_dir "/usr/libexec/xscreensaver")
  endif()
  if(fishsaver_module_dir)
    file(INSTALL DESTINATION "${fishsaver_module_dir}" TYPE PROGRAM FILES "$<TARGET_FILE:fishsaver>")
  else()
    message(STATUS "xscreensaver: add \"${CMAKE_INSTALL_PREFIX}/bin/fishsaver --root\" to the programs: list of ~/.xscreensaver")
  endif()
]])

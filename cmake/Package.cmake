# SPDX-License-Identifier: MIT
# The Debian package, made by CPack from the install rules: "cpack -G DEB" in the build tree
# (scripts/package does that). The package installs under /usr, so the program is also one of
# xscreensaver's display modules; its run-time dependencies are read from the binaries by
# dpkg-shlibdeps, beside SDL2, which the program loads itself.
set(CPACK_PACKAGE_NAME fishsaver)
set(CPACK_PACKAGE_VENDOR "the fishsaver developers")
set(CPACK_PACKAGE_CONTACT "the fishsaver developers <${FISHSAVER_MAKER_EMAIL}>")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "underwater screen saver for X11 desktops")
set(CPACK_PACKAGE_DESCRIPTION
    "Eleven fish, a submarine and a diver swim across a choice of three backdrops
(or a picture of your own), a column of bubbles rises with a bubbling sound,
and an optional message scrolls along the bottom edge.

It runs as a full-screen program, or as a display module of xscreensaver
(fishsaver --register adds it to ~/.xscreensaver) and of mate-screensaver.
It comes with a settings dialog and a preview for a host's settings window,
and with a small idle watcher (fishsaver --idle) that starts it on any X11 or
Wayland desktop, GNOME's included, unless a program holds it off.")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# The files are put into the package's tree with DESTDIR, so that the install rules see the
# prefix /usr itself (and put the module link into /usr/libexec/xscreensaver).
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${FISHSAVER_MAKER_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL2 is loaded only when sound starts (dlopen), so dpkg-shlibdeps cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0")
# Either host runs it as a display module; alone it needs neither.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver | mate-screensaver | swayidle, fonts-dejavu-extra")
# The settings dialog in a Wayland session without Xwayland (swayidle starts the saver there).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)

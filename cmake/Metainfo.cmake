# SPDX-License-Identifier: MIT
# The software centres' entry: packaging/org.example.fishsaver.metainfo.xml.in with the maker's
# home page (a build setting, see src/core/CMakeLists.txt) and one <release> for each
# entry of debian/changelog, newest first, its items as the release's notes. The changelog is the
# one place of the version and of what each version brought.
include(${CMAKE_CURRENT_LIST_DIR}/ChangelogReleases.cmake)
set(FISHSAVER_METAINFO_ID org.example.fishsaver)

fishsaver_changelog_releases("${PROJECT_SOURCE_DIR}/debian/changelog" FISHSAVER_RELEASES)
set(FISHSAVER_METAINFO "${PROJECT_BINARY_DIR}/packaging/${FISHSAVER_METAINFO_ID}.metainfo.xml")
configure_file("${PROJECT_SOURCE_DIR}/packaging/${FISHSAVER_METAINFO_ID}.metainfo.xml.in"
               "${FISHSAVER_METAINFO}" @ONLY)

# SPDX-License-Identifier: MIT
# The AppStream releases made from a changelog: every entry, newest first, with its date as it is
# written there and its items, escaped for XML, unbroken by the characters that split or bind
# CMake's lists.
#   cmake -DSOURCE_DIR=... -DCHANGELOG=... -DEXPECTED=... -P changelog_releases.cmake
include("${SOURCE_DIR}/cmake/ChangelogReleases.cmake")
fishsaver_changelog_releases("${CHANGELOG}" made)
file(READ "${EXPECTED}" expected)
string(REGEX REPLACE "\n$" "" expected "${expected}")
if(NOT made STREQUAL expected)
  message(FATAL_ERROR "The releases made from ${CHANGELOG}:\n${made}\nexpected:\n${expected}")
endif()
message(STATUS "the releases of ${CHANGELOG} are as expected")

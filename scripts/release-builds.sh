# SPDX-License-Identifier: MIT
# The builds of one commit as it is published, for scripts/release and scripts/check-reproducible.
# Source it from the top of the source tree, then:
#   release_export COMMIT DIR      the commit's files (git archive) in DIR/fishsaver-VERSION/;
#                                  prints that folder. Only committed files: what is published
#                                  is a commit, never the state of a working tree.
#   release_debian TREE LOG OPTS   dpkg-buildpackage OPTS in TREE: the results go beside TREE
#   release_windows TREE LOG COMMIT  fishsaver.scr and fishsaver-setup.exe in TREE/build-windows/
# Each build writes its output to LOG and, when it fails, shows the end of it and returns 1.
# SOURCE_DATE_EPOCH is the changelog's date for the Debian build (dpkg-buildpackage sets it) and
# the commit's time for the Windows build; neither build writes any other time into its files.

release_export()
{
  local commit=$1 dir=$2 version tree
  version=$(git show "$commit:debian/changelog" | dpkg-parsechangelog -l - -S Version) || return 1
  tree="$dir/fishsaver-$version"
  rm -rf "$tree"
  mkdir -p "$tree"
  git archive --format=tar "$commit" | tar -xf - -C "$tree" || return 1
  echo "$tree"
}

_release_log_failure()
{
  tail -n 40 "$1" >&2
  echo "$2 failed; the whole log: $1" >&2
  return 1
}

release_debian()
{
  local tree=$1 log=$2
  shift 2
  (cd "$tree" && dpkg-buildpackage -us -uc "$@") >"$log" 2>&1 ||
    _release_log_failure "$log" "dpkg-buildpackage $*"
}

release_windows()
{
  local tree=$1 log=$2 commit=$3 epoch
  epoch=$(git log -1 --format=%ct "$commit") || return 1
  (
    export SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$epoch}"
    cd "$tree" &&
      cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$tree/cmake/toolchain-mingw64.cmake" \
        -DFISHSAVER_TESTS=OFF -DFISHSAVER_BENCH=OFF &&
      cmake --build build-windows -j"$(nproc)" --target fishsaver fishsaver-setup
  ) >"$log" 2>&1 || _release_log_failure "$log" "the Windows build"
}

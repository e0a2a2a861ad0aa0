// SPDX-License-Identifier: MIT
#include "unix/ProgramBeside.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fish {
namespace {

namespace fsys = std::filesystem;
using test::TempDir;
using test::WriteText;

// A file at `path` (folders made), executable or not.
void Place(const fsys::path& path, bool executable)
{
    fsys::create_directories(path.parent_path());
    WriteText(path.string(), "#!/bin/sh\n");
    const fsys::perms mode =
        executable ? fsys::perms::owner_all : fsys::perms::owner_read | fsys::perms::owner_write;
    fsys::permissions(path, mode);
}

TEST(ProgramBeside, FindsTheCompanionInABuildTreeAndAsInstalled)
{
    TempDir dir;
    const fsys::path root = dir.Path();
    // Installed: the launcher in bin/, the program proper and the guard in libexec/fishsaver/.
    Place(root / "bin" / "fishsaver", true);
    Place(root / "libexec" / "fishsaver" / "fishsaver-app", true);
    EXPECT_EQ(ProgramBeside(root / "bin" / "fishsaver", "fishsaver-app"),
              (root / "libexec" / "fishsaver" / "fishsaver-app").string());
    EXPECT_EQ(LauncherBeside(root / "libexec" / "fishsaver" / "fishsaver-app", "fishsaver"),
              (root / "bin" / "fishsaver").string());

    // A build tree: side by side, which wins over an installed copy.
    Place(root / "bin" / "fishsaver-app", true);
    EXPECT_EQ(ProgramBeside(root / "bin" / "fishsaver", "fishsaver-app"),
              (root / "bin" / "fishsaver-app").string());
}

TEST(ProgramBeside, PassesOverWhatCannotBeRun)
{
    TempDir dir;
    const fsys::path root = dir.Path();
    Place(root / "bin" / "fishsaver-app", false);                               // not executable
    fsys::create_directories(root / "libexec" / "fishsaver" / "fishsaver-app"); // a folder
    EXPECT_EQ(ProgramBeside(root / "bin" / "fishsaver", "fishsaver-app"), "");
    EXPECT_EQ(LauncherBeside(root / "libexec" / "fishsaver" / "fishsaver-app", "fishsaver"), "");

    Place(root / "libexec" / "fishsaver" / "fishsaver-guard", true);
    EXPECT_EQ(ProgramBeside(root / "bin" / "fishsaver", "fishsaver-guard"),
              (root / "libexec" / "fishsaver" / "fishsaver-guard").string());
}

}
}

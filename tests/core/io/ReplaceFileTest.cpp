// SPDX-License-Identifier: MIT
#include "core/io/ReplaceFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fish {
namespace {

namespace fsys = std::filesystem;
using test::ReadText;
using test::TempDir;
using test::WriteText;

// Counts the entries directly inside the folder, without descending; the default-made iterator is
// the end of the walk. A symbolic link counts as an entry of its own, and a temporary file left
// beside the target would raise the count.
std::size_t FilesIn(const fsys::path& folder)
{
    return static_cast<std::size_t>(std::distance(fsys::directory_iterator(folder), {}));
}

TEST(ReplaceFile, ReplacesTheTextKeepsTheModeAndFollowsALink)
{
    TempDir dir;
    ASSERT_TRUE(ReplaceFile(dir.File("new"), "fresh"));
    EXPECT_EQ(ReadText(dir.File("new")), "fresh");

    // The old text is longer than the new one, so a write over it that failed to shorten the file
    // would leave a tail and break the comparison below.
    WriteText(dir.File("kept"), "old text that is longer");
#if defined(_WIN32)
    // No symbolic links or POSIX modes to keep here: the text is replaced in place.
    ASSERT_TRUE(ReplaceFile(dir.File("kept"), "new"));
    EXPECT_EQ(ReadText(dir.File("kept")), "new");
    EXPECT_EQ(FilesIn(dir.Path()), 2u) << "no temporary file is left";
#else
    fsys::permissions(dir.File("kept"),
                      fsys::perms::owner_read | fsys::perms::owner_write | fsys::perms::group_read);
    // The link's target is relative, so it resolves against the folder that holds the link, not
    // the working directory.
    fsys::create_symlink("kept", dir.File("link"));
    ASSERT_TRUE(ReplaceFile(dir.File("link"), "new"));
    EXPECT_TRUE(fsys::is_symlink(dir.File("link"))) << "the link stays a link";
    EXPECT_EQ(ReadText(dir.File("kept")), "new");
    EXPECT_EQ(fsys::status(dir.File("kept")).permissions(),
              fsys::perms::owner_read | fsys::perms::owner_write | fsys::perms::group_read);
    // The three entries are "new", "kept" and the link itself.
    EXPECT_EQ(FilesIn(dir.Path()), 3u) << "no temporary file is left";
#endif
}

TEST(ReplaceFile, AFailureSaysWhyAndLeavesNothingBehind)
{
    TempDir dir;
    WriteText(dir.File("blocker"), "a file, not a folder");
    // A path below a regular file cannot be created whatever the user's rights, so the failure
    // does not depend on who runs the test.
    const Result<void> written = ReplaceFile(dir.File("blocker/file"), "text");
    ASSERT_FALSE(written);
    EXPECT_FALSE(written.Error().empty());
    EXPECT_EQ(ReadText(dir.File("blocker")), "a file, not a folder");
    EXPECT_EQ(FilesIn(dir.Path()), 1u);
}

}
}

// SPDX-License-Identifier: MIT
#include "core/io/BoundedRead.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>

#include <sys/stat.h>

namespace fish {
namespace {

using namespace std::chrono_literals;
using test::TempDir;
using test::WriteText;

// Checks that reads stay within a size and a time limit. FileBytes has two layers: the outer one
// tells whether the read worked and otherwise carries the reason, and the inner optional is empty
// when there is no such file. Both are therefore tested before the text is taken with two stars.
// ReadBoundedFile is run on real files, ReadWithin on functions that block or answer at once.
TEST(ReadBoundedFile, ReadsRegularFilesWithinTheLimit)
{
    TempDir dir;
    WriteText(dir.File("small"), std::string("a\0b", 3));
    WriteText(dir.File("exact"), std::string(100, 'x'));
    WriteText(dir.File("empty"), "");

    const FileBytes small = ReadBoundedFile(dir.File("small"), 100, 2s);
    ASSERT_TRUE(small && *small);
    EXPECT_EQ(**small, std::string("a\0b", 3));
    EXPECT_EQ(ReadBoundedFile(dir.File("exact"), 100, 2s)->value_or(""), std::string(100, 'x'));
    const FileBytes empty = ReadBoundedFile(dir.File("empty"), 100, 2s);
    ASSERT_TRUE(empty && *empty);
    EXPECT_EQ(**empty, "");
    for (const char* missing : {"missing", "missing/below"}) {
        const FileBytes read = ReadBoundedFile(dir.File(missing), 100, 2s);
        ASSERT_TRUE(read) << missing;
        EXPECT_FALSE(*read) << missing << ": no file is an answer, not a failure";
    }
}

TEST(ReadBoundedFile, RefusesWhatIsNoRegularFileOrTooLargeWithoutWaiting)
{
    TempDir dir;
    WriteText(dir.File("large"), std::string(101, 'x'));
    std::filesystem::create_directory(dir.File("folder"));
#if defined(__unix__)
    // Opening a pipe for reading normally blocks until a writer comes, so this case shows whether
    // the kind of file is settled without such a wait.
    ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir.File("zero"));
#endif

    const struct {
        const char* name;
        const char* why;
    } cases[] = {
        {"large", "is larger than 100 bytes"},
        {"folder", "is not a regular file"},
#if defined(__unix__)
        {"fifo", "is not a regular file"}, // no writer will ever come
        {"zero", "is not a regular file"}, // would never end
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The limit is long on purpose: a read that hung would end in the timeout message, and the
        // comparison below would fail.
        const FileBytes read = ReadBoundedFile(dir.File(c.name), 100, 10s);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.Error(), c.why);
    }
}

TEST(ReadWithin, AReadThatDoesNotAnswerInTimeCountsAsFailed)
{
    std::promise<void> release;
    // The lambda holds its own copy of the shared future, so the abandoned read can still wait on
    // it after this function has returned.
    std::shared_future<void> released = release.get_future().share();
    const FileBytes late = ReadWithin(
        [released]() -> FileBytes {
            released.wait();
            return std::optional<std::string>("late");
        },
        50ms);
    ASSERT_FALSE(late);
    EXPECT_EQ(late.Error(), "did not answer within 50 ms");
    release.set_value(); // the abandoned read ends on its own

    const FileBytes prompt =
        ReadWithin([]() -> FileBytes { return std::optional<std::string>("now"); }, 5s);
    ASSERT_TRUE(prompt && *prompt);
    EXPECT_EQ(**prompt, "now");
}

}
}

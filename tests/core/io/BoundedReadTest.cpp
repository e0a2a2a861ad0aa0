#include "core/io/BoundedRead.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <vector>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

namespace fish {
namespace {

using namespace std::chrono_literals;
using Status = BoundedRead::Status;
using test::TempDir;
using test::WriteText;

TEST(ReadBoundedFile, ReadsRegularFilesWithinTheLimit)
{
    TempDir dir;
    WriteText(dir.File("small"), std::string("a\0b", 3));
    WriteText(dir.File("exact"), std::string(100, 'x'));
    WriteText(dir.File("empty"), "");

    const BoundedRead small = ReadBoundedFile(dir.File("small"), 100, 2s);
    EXPECT_EQ(small.status, Status::Read);
    EXPECT_EQ(small.bytes, std::string("a\0b", 3));
    EXPECT_EQ(ReadBoundedFile(dir.File("exact"), 100, 2s).bytes, std::string(100, 'x'));
    EXPECT_EQ(ReadBoundedFile(dir.File("empty"), 100, 2s).status, Status::Read);
    EXPECT_EQ(ReadBoundedFile(dir.File("missing"), 100, 2s).status, Status::Missing);
    EXPECT_EQ(ReadBoundedFile(dir.File("missing/below"), 100, 2s).status, Status::Missing);
}

TEST(ReadBoundedFile, RefusesWhatIsNoRegularFileOrTooLargeWithoutWaiting)
{
    TempDir dir;
    WriteText(dir.File("large"), std::string(101, 'x'));
    std::filesystem::create_directory(dir.File("folder"));

    struct Case {
        const char* name;
        const char* why;
    };
    std::vector<Case> cases = {
        {"large", "is larger than 100 bytes"},
        {"folder", "is not a regular file"},
    };
#if !defined(_WIN32)
    ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir.File("zero"));
    cases.push_back({"fifo", "is not a regular file"}); // no writer will ever come
    cases.push_back({"zero", "is not a regular file"}); // would never end
#endif
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BoundedRead read = ReadBoundedFile(dir.File(c.name), 100, 10s);
        EXPECT_EQ(read.status, Status::Refused);
        EXPECT_EQ(read.error, c.why);
        EXPECT_TRUE(read.bytes.empty());
    }
}

TEST(ReadWithin, AReadThatDoesNotAnswerInTimeCountsAsRefused)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    const BoundedRead read = ReadWithin(
        [released] {
            released.wait();
            return BoundedRead{Status::Read, "late", ""};
        },
        50ms);
    EXPECT_EQ(read.status, Status::Refused);
    EXPECT_EQ(read.error, "did not answer within 50 ms");
    EXPECT_TRUE(read.bytes.empty());
    release.set_value(); // the abandoned read ends on its own

    const BoundedRead prompt = ReadWithin([] { return BoundedRead{Status::Read, "now", ""}; }, 5s);
    EXPECT_EQ(prompt.status, Status::Read);
    EXPECT_EQ(prompt.bytes, "now");
}

}
}

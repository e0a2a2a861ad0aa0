// SPDX-License-Identifier: MIT
#include "win32/saver/CompositorWait.h"

#include "core/loop/RefreshWait.h"

#include <gtest/gtest.h>

#include <chrono>

namespace fish::win32 {
namespace {

// Waits that take as long as the test says, counted.
struct FakeFlush {
    DWORD sleep = 0;
    HRESULT result = S_OK;
    int calls = 0;
    CompositorWait::FlushCall Call()
    {
        return [this] {
            ++calls;
            if (sleep)
                Sleep(sleep);
            return result;
        };
    }
};

TEST(CompositorWaitTest, OnlyWaitsThatReallyWaitGoOn)
{
    const struct {
        DWORD sleep;
        HRESULT result;
        bool waiting; // after a dozen frames
        int calls;
        const char* what;
    } cases[] = {
        {5, S_OK, true, 12, "a compositor that waits: every frame waits for it"},
        {0, S_OK, false, int(RefreshWait::kSamples), "waits that return at once stop"},
        {5, E_FAIL, false, int(RefreshWait::kSamples),
         "failed waits (no compositor) count as none, however long they took"},
    };
    for (const auto& c : cases) {
        FakeFlush flush{c.sleep, c.result};
        CompositorWait wait(flush.Call());
        EXPECT_TRUE(wait.Waiting()) << c.what;
        EXPECT_FALSE(wait.LastShown()) << c.what << ": a frame shown before any wait";
        auto beforeLast = std::chrono::steady_clock::now();
        for (int frame = 0; frame < 12; ++frame) {
            beforeLast = std::chrono::steady_clock::now();
            wait.Await();
        }
        EXPECT_EQ(wait.Waiting(), c.waiting) << c.what;
        EXPECT_EQ(flush.calls, c.calls) << c.what;
        // Only waits that still wait pace the frames, by the end of the last one.
        ASSERT_EQ(wait.LastShown().has_value(), c.waiting) << c.what;
        if (c.waiting) {
            EXPECT_GE(*wait.LastShown(), beforeLast) << c.what;
        }
    }
}

// The system's own: DwmFlush, found in dwmapi.dll by name (the program does not import it).
TEST(CompositorWaitTest, TheSystemsWaitIsFoundByName)
{
    CompositorWait wait;
    EXPECT_TRUE(wait.Waiting()) << "no DwmFlush in dwmapi.dll";
    for (std::size_t frame = 0; frame < RefreshWait::kSamples; ++frame)
        wait.Await(); // returns: under Wine at once, on Windows at the next composition
}

}
}

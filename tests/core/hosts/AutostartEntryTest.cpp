// SPDX-License-Identifier: MIT
#include "core/hosts/AutostartEntry.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace fish {
namespace {

TEST(AutostartEntry, RunsTheWatcherAndDoublesPercentSigns)
{
    const std::string text = AutostartEntryText("/opt/fish%20saver/fishsaver");
    EXPECT_TRUE(text.starts_with("[Desktop Entry]\n"));
    EXPECT_NE(text.find("\nType=Application\n"), std::string::npos);
    EXPECT_NE(text.find("\nExec=/opt/fish%%20saver/fishsaver --idle\n"), std::string::npos);
}

TEST(AutostartEntry, ThePackagedEntryIsTheOneRegisterWrites)
{
    // The package ships the entry for users to enable; it must be what --register-idle writes.
    const std::string packaged =
        test::ReadText(std::string(FISHSAVER_SOURCE_DIR) + "/packaging/fishsaver-idle.desktop");
    EXPECT_EQ(packaged, AutostartEntryText("fishsaver"));
}

}
}

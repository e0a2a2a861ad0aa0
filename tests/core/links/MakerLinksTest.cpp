// SPDX-License-Identifier: MIT
#include "core/links/MakerLinks.h"

#include <gtest/gtest.h>

namespace fish {
namespace {

// The texts every platform opens: joined as they stand, nothing encoded.
TEST(MakerLinksTest, TargetsAreJoinedWithoutEncoding)
{
    EXPECT_EQ(MailLinkTarget("me@example.org"), "mailto:me@example.org?subject=No subject");
    EXPECT_EQ(HomepageLinkTarget("www.example.org"), "http://www.example.org");
    EXPECT_EQ(DonationLinkTarget("pay.example.com", "a@b@c"),
              "https://pay.example.com/xclick/business=a%40b%40c"
              "&item_name=Orlani Screensaver+Donation&no_note=1&tax=0&currency_code=USD");
}

}
}

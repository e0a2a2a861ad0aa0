// SPDX-License-Identifier: MIT
#include "qt/config/KonfigLinks.h"

#include <gtest/gtest.h>

namespace fish {
namespace {

// Pins the link texts put together from an address or a host, and the QUrl made from each of them.
// The builders leave spaces raw, and LinkUrl must then encode those without altering escapes
// already present. The first test therefore fixes the texts that the second one feeds to LinkUrl.
TEST(KonfigLinks, TargetsAreJoinedWithoutEncoding)
{
    EXPECT_EQ(MailLinkTarget(QStringLiteral("ann@example.net")),
              QStringLiteral("mailto:ann@example.net?subject=No subject"));
    EXPECT_EQ(HomepageLinkTarget(QStringLiteral("www.example.net")),
              QStringLiteral("http://www.example.net"));
    // The "@" of the address appears here as "%40", while the mail link above keeps it raw.
    EXPECT_EQ(
        DonationLinkTarget(QStringLiteral("pay.example.com"), QStringLiteral("ann@example.net")),
        QStringLiteral("https://pay.example.com/xclick/business=ann%40example.net"
                       "&item_name=Orlani Screensaver+Donation&no_note=1&tax=0"
                       "&currency_code=USD"));
}

// What the desktop's opener finally receives: the same text, with only the characters that a URL
// may not carry raw encoded. Existing escapes and the "+" stay as they are.
TEST(KonfigLinks, TheUrlHandedToTheDesktopKeepsTheText)
{
    const QUrl mail = LinkUrl(MailLinkTarget(QStringLiteral("ann@example.net")));
    EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(mail.toString(), QStringLiteral("mailto:ann@example.net?subject=No subject"));
    // toString() shows the space decoded, so the encoded form has to be compared separately.
    EXPECT_EQ(mail.toEncoded(), QByteArray("mailto:ann@example.net?subject=No%20subject"));

    const QUrl donation = LinkUrl(
        DonationLinkTarget(QStringLiteral("pay.example.com"), QStringLiteral("ann@example.net")));
    EXPECT_EQ(donation.host(), QStringLiteral("pay.example.com"));
    // "%40" must not be encoded again into "%2540", nor "+" into "%2B"; of this text, just the raw
    // space changes.
    EXPECT_EQ(donation.toEncoded(),
              QByteArray("https://pay.example.com/xclick/business=ann%40example.net"
                         "&item_name=Orlani%20Screensaver+Donation&no_note=1&tax=0"
                         "&currency_code=USD"));

    EXPECT_EQ(LinkUrl(HomepageLinkTarget(QStringLiteral("www.example.net"))).toEncoded(),
              QByteArray("http://www.example.net"));
}

}
}

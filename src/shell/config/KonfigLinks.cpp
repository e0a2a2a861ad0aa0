// SPDX-License-Identifier: MIT
#include "shell/config/KonfigLinks.h"

#include <QDesktopServices>

#ifndef FISHSAVER_MAKER_EMAIL
// The build may define each of these four texts itself, as a quoted string; the value here applies
// when it does not.
#define FISHSAVER_MAKER_EMAIL "fishsaver@example.org"
#endif
#ifndef FISHSAVER_MAKER_HOMEPAGE
#define FISHSAVER_MAKER_HOMEPAGE "www.example.org"
#endif
#ifndef FISHSAVER_PAYMENT_HOST
#define FISHSAVER_PAYMENT_HOST "payments.example.com"
#endif
#ifndef FISHSAVER_MAKER_NOTICE
#define FISHSAVER_MAKER_NOTICE "(c) 2026 the fishsaver authors"
#endif

namespace fish {

QString MailLinkTarget(const QString& address)
{
    return QStringLiteral("mailto:") + address + QStringLiteral("?subject=") +
           QStringLiteral("No subject");
}

QString HomepageLinkTarget(const QString& host)
{
    return QStringLiteral("http://") + host;
}

QString DonationLinkTarget(const QString& paymentHost, const QString& address)
{
    QString business = address;
    business.replace(QLatin1Char('@'), QStringLiteral("%40"));
    return QStringLiteral("https://") + paymentHost + QStringLiteral("/xclick/business=") +
           business +
           QStringLiteral(
               "&item_name=Orlani Screensaver+Donation&no_note=1&tax=0&currency_code=USD");
}

QUrl LinkUrl(const QString& target)
{
    // Tolerant parsing encodes the raw space of "No subject" as "%20" and leaves the valid "%40"
    // alone. Strict parsing would reject the space and give an invalid, empty URL.
    return QUrl(target, QUrl::TolerantMode);
}

void OpenWithDesktop(const QString& target)
{
    QDesktopServices::openUrl(LinkUrl(target));
}

QString MakerEmail()
{
    return QString::fromUtf8(FISHSAVER_MAKER_EMAIL);
}

QString MakerHomepageHost()
{
    return QString::fromUtf8(FISHSAVER_MAKER_HOMEPAGE);
}

QString PaymentHost()
{
    return QString::fromUtf8(FISHSAVER_PAYMENT_HOST);
}

QString MakerNotice()
{
    return QString::fromUtf8(FISHSAVER_MAKER_NOTICE);
}

}

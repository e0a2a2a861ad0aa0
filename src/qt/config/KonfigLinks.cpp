// SPDX-License-Identifier: MIT
#include "qt/config/KonfigLinks.h"

#include "core/links/MakerLinks.h"

#include <QDesktopServices>

namespace fish {

// Adapts the core's link builders to QString and opens a finished target through QUrl.
QString MailLinkTarget(const QString& address)
{
    // The std::string argument selects the core's overload; passing the QString would call this
    // function again.
    return QString::fromStdString(fish::MailLinkTarget(address.toStdString()));
}

QString HomepageLinkTarget(const QString& host)
{
    return QString::fromStdString(fish::HomepageLinkTarget(host.toStdString()));
}

QString DonationLinkTarget(const QString& paymentHost, const QString& address)
{
    return QString::fromStdString(
        fish::DonationLinkTarget(paymentHost.toStdString(), address.toStdString()));
}

QUrl LinkUrl(const QString& target)
{
    // Tolerant, since strict parsing rejects the raw spaces these targets hold.
    return QUrl(target, QUrl::TolerantMode);
}

void OpenWithDesktop(const QString& target)
{
    QDesktopServices::openUrl(LinkUrl(target));
}

}

// SPDX-License-Identifier: MIT
#pragma once

// The About box's links in Qt's terms, and how they are opened. The texts themselves come from
// core/links/MakerLinks. Only the hand-over to the desktop turns a target into a URL, which
// encodes what a URL may not carry raw (a space becomes "%20").

#include "core/links/MakerLinks.h"

#include <QString>
#include <QUrl>

#include <functional>

namespace fish {

// "mailto:" + address + "?subject=No subject".
QString MailLinkTarget(const QString& address);

// "http://" + host.
QString HomepageLinkTarget(const QString& host);

// "https://" + paymentHost + "/xclick/business=" + address with "@" written "%40" +
// "&item_name=Orlani Screensaver+Donation&no_note=1&tax=0&currency_code=USD".
QString DonationLinkTarget(const QString& paymentHost, const QString& address);

// The URL that carries the target text to the desktop.
QUrl LinkUrl(const QString& target);

// Something that opens a link target; its result is not examined.
using LinkOpener = std::function<void(const QString& target)>;

// Hands the target to the desktop's default handler (QDesktopServices). Returns at once, also
// when no handler exists.
void OpenWithDesktop(const QString& target);

}

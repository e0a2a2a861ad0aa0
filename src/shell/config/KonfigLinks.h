// SPDX-License-Identifier: MIT
#pragma once

// The addresses behind the About box's links and the donation button, and how they are opened.
//
// The targets are composed as plain text, exactly as the desktop's opener should see them: no
// part is encoded on the way in (the mail subject keeps its space, the donation address keeps its
// "%40" and "+"). Only the hand-over to the desktop turns the text into a URL, which encodes what
// a URL may not carry raw (a space becomes "%20").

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

// The maker's details, fixed when the program is built.
QString MakerEmail();
QString MakerHomepageHost();
QString PaymentHost();
QString MakerNotice();

}

// SPDX-License-Identifier: MIT
#pragma once

// The maker's details in the settings dialog's About box, and the addresses behind its links and
// the donation button, the same for every platform.
//
// The targets are composed as plain text, exactly as the desktop's opener should see them: no
// part is encoded on the way in (the mail subject keeps its space, the donation address keeps its
// "%40" and "+"). Each platform hands the text to its own opener.

#include <string>

namespace fish {

// "mailto:" + address + "?subject=No subject".
std::string MailLinkTarget(const std::string& address);

// "http://" + host.
std::string HomepageLinkTarget(const std::string& host);

// "https://" + paymentHost + "/xclick/business=" + address with "@" written "%40" +
// "&item_name=Orlani Screensaver+Donation&no_note=1&tax=0&currency_code=USD".
std::string DonationLinkTarget(const std::string& paymentHost, const std::string& address);

// The maker's details, fixed when the program is built (FISHSAVER_MAKER_* in CMake).
std::string MakerEmail();
std::string MakerHomepageHost();
std::string PaymentHost();
std::string MakerNotice();

}

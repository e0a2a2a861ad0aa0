// SPDX-License-Identifier: MIT
#pragma once

// The addresses behind the About box's links and the donation button, composed as plain text
// exactly as the shell's "open" is to see them: no part is encoded (the mail subject keeps its
// space, the donation address keeps its "%40" and "+").

#include <functional>
#include <string>

namespace fish::win32 {

// "mailto:" + address + "?subject=No subject".
std::string MailLinkTarget(const std::string& address);

// "http://" + host.
std::string HomepageLinkTarget(const std::string& host);

// "https://" + paymentHost + "/xclick/business=" + address with "@" written "%40" +
// "&item_name=Orlani Screensaver+Donation&no_note=1&tax=0&currency_code=USD".
std::string DonationLinkTarget(const std::string& paymentHost, const std::string& address);

// Something that opens a link target; its result is not examined.
using LinkOpener = std::function<void(void* owner, const std::string& target)>;

// ShellExecuteA with the verb "open", no parameters, no folder, SW_SHOWNORMAL, owned by owner
// (an HWND).
void OpenWithShell(void* owner, const std::string& target);

// The maker's details, fixed when the program is built.
std::string MakerEmail();
std::string MakerHomepageHost();
std::string PaymentHost();
std::string MakerNotice();

}

// SPDX-License-Identifier: MIT
#include "win32/config/KonfigLinks.h"

#include <windows.h>

#include <shellapi.h>

#ifndef FISHSAVER_MAKER_EMAIL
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

namespace fish::win32 {

std::string MailLinkTarget(const std::string& address)
{
    return "mailto:" + address + "?subject=" + "No subject";
}

std::string HomepageLinkTarget(const std::string& host)
{
    return "http://" + host;
}

std::string DonationLinkTarget(const std::string& paymentHost, const std::string& address)
{
    std::string business;
    for (char c : address) {
        if (c == '@')
            business += "%40";
        else
            business += c;
    }
    return "https://" + paymentHost + "/xclick/business=" + business +
           "&item_name=Orlani Screensaver+Donation&no_note=1&tax=0&currency_code=USD";
}

void OpenWithShell(void* owner, const std::string& target)
{
    ShellExecuteA(static_cast<HWND>(owner), "open", target.c_str(), nullptr, nullptr,
                  SW_SHOWNORMAL);
}

std::string MakerEmail()
{
    return FISHSAVER_MAKER_EMAIL;
}

std::string MakerHomepageHost()
{
    return FISHSAVER_MAKER_HOMEPAGE;
}

std::string PaymentHost()
{
    return FISHSAVER_PAYMENT_HOST;
}

std::string MakerNotice()
{
    return FISHSAVER_MAKER_NOTICE;
}

}

// SPDX-License-Identifier: MIT
#include "core/links/MakerLinks.h"

#ifndef FISHSAVER_MAKER_EMAIL
// Each of these four defaults applies only when the build doesn't define the macro itself. A
// replacement has to be a string literal, quotes included, to convert to the std::string returned
// below.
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

std::string MailLinkTarget(const std::string& address)
{
    std::string target = "mailto:";
    target += address;
    target += "?subject=No subject";
    return target;
}

std::string HomepageLinkTarget(const std::string& host)
{
    std::string target = "http://";
    target += host;
    return target;
}

std::string DonationLinkTarget(const std::string& paymentHost, const std::string& address)
{
    std::string target = "https://";
    target += paymentHost;
    target += "/xclick/business=";
    for (char c : address) {
        if (c == '@')
            target += "%40";
        else
            target += c;
    }
    // Continues directly after the address with "&", as the link has no "?" before its parameters.
    target += "&item_name=Orlani Screensaver+Donation&no_note=1&tax=0&currency_code=USD";
    return target;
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

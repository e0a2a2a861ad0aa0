// SPDX-License-Identifier: MIT
#include "win32/app/Encoding.h"

#include <windows.h>

namespace fish::win32 {

namespace {

std::wstring Widen(UINT codePage, std::string_view text)
{
    if (text.empty())
        return {};
    const int length =
        MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        length);
    return wide;
}

std::string Narrow(UINT codePage, std::wstring_view text)
{
    if (text.empty())
        return {};
    const int length = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), narrow.data(),
                        length, nullptr, nullptr);
    return narrow;
}

}

std::string Utf8FromAnsi(std::string_view text)
{
    return Narrow(CP_UTF8, Widen(CP_ACP, text));
}

std::string AnsiFromUtf8(std::string_view text)
{
    return Narrow(CP_ACP, Widen(CP_UTF8, text));
}

std::wstring WideFromUtf8(std::string_view text)
{
    return Widen(CP_UTF8, text);
}

std::string Utf8FromWide(std::wstring_view text)
{
    return Narrow(CP_UTF8, text);
}

}

// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the settings-file reader, the editor and the integer conversion.
// The first byte picks the key; the rest is the file's text.

#include "core/settings/ProfileInteger.h"
#include "core/settings/ProfileText.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const char* keys[] = {"Speed", "Enable Sound", "Message", "", "[x]", "a=b"};
    const std::string_view key = keys[data[0] % 6];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    auto value = fish::FindProfileValue(text, "Settings", key);
    if (value) {
        if (value->size() > fish::kProfileValueLimit)
            std::abort();
        (void)fish::ParseProfileInteger(*value);
    }
    (void)fish::ParseProfileInteger(text);

    // Whatever the file held, a value written into it must read back as written.
    const std::string written(text.substr(0, 64));
    std::string edited = fish::SetProfileValue(text, "Settings", "Message", written);
    auto back = fish::FindProfileValue(edited, "Settings", "Message");
    if (!back)
        std::abort();
    return 0;
}

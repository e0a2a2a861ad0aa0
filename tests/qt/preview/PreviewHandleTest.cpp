// SPDX-License-Identifier: MIT
#include "qt/preview/PreviewHandle.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace fish {
namespace {

// Runs a table of texts through ReadPreviewHandle and compares each result with the id expected,
// or with none for a refused text.
TEST(PreviewHandle, ReadsDecimalAndHexadecimalIdsInThe32BitRange)
{
    struct Case {
        std::string text;
        // Empty means refused, which keeps a bad text apart from the valid id 0.
        std::optional<std::uint32_t> id;
    };
    // Decimal is read as signed 32-bit and wrapped to unsigned, so -2147483648 gives 0x80000000
    // while 2147483648 is refused; hexadecimal takes no sign and reaches 0xFFFFFFFF. Leading zeros
    // do not mean octal: 00042 is 42.
    const std::vector<Case> cases = {
        {"0", 0u},
        {"2097153", 2097153u},
        {"2147483647", 2147483647u},
        {"-1", 0xFFFFFFFFu}, // a number, naming no window
        {"-2147483648", 0x80000000u},
        {"0x200001", 0x200001u},
        {"0X1c00004", 0x1C00004u},
        {"0xFFFFFFFF", 0xFFFFFFFFu},
        {"00042", 42u},
        // Not numbers, or out of range: the caller reports them.
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999", std::nullopt},
        {" 42", std::nullopt},
        {"42 ", std::nullopt},
        {"+42", std::nullopt},
        {"-", std::nullopt},
        {"0x", std::nullopt},
        {"0x-1", std::nullopt},
        {"0x+1", std::nullopt},
        {"0x100000000", std::nullopt},
        {"0xG1", std::nullopt},
        {"4.5", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadPreviewHandle(c.text), c.id) << "\"" << c.text << "\"";
}

}
}

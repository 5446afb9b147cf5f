/*
 * Feeds one line at a time to parseQuotedErrorLine and compares the optional entry it gives back,
 * printing the line on a mismatch.
 */
#include "toolchain/common/error_list.h"

#include <gtest/gtest.h>

using toolchain::ErrorEntry;
using toolchain::parseQuotedErrorLine;

TEST(QuotedErrorLine, FileLineAndMessage)
{
    struct Case {
        const char *line;
        std::optional<ErrorEntry> entry;
    };
    // A comma right after the number belongs to the separator, while a later one stays in the
    // message. One trailing carriage return is dropped, and 99999999999 is refused, not wrapped.
    const Case cases[] = {
        {"\"a.asm\"      12    Syntax error", ErrorEntry{"a.asm", 12, "Syntax error"}},
        {"\"a b.asm\"\t7\tText\twith tab\r", ErrorEntry{"a b.asm", 7, "Text\twith tab"}},
        {"\"p\" 0, Cannot open file \"x\"", ErrorEntry{"p", 0, "Cannot open file \"x\""}},
        {"\"inc.h\" 3 tok ,Message", ErrorEntry{"inc.h", 3, "tok ,Message"}},
        {"\"\" 4", ErrorEntry{"", 4, ""}},
        {"", std::nullopt},
        {"\"", std::nullopt},
        {"\"unclosed 12 text", std::nullopt},
        {"a.asm 12 text", std::nullopt},
        {"\"a.asm\" twelve text", std::nullopt},
        {"\"a.asm\" -3 text", std::nullopt},
        {"\"a.asm\" 99999999999 text", std::nullopt},
        {"Successful build.", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseQuotedErrorLine(c.line), c.entry) << c.line;
}

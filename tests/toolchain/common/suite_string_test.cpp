/*
 * Checks String, whose text may be null, and the lookup of error code texts. A default String has
 * a null CStr(), and the tests follow that state through cutting, joining, comparing, measuring
 * and streaming. It adds nothing when joined or streamed, but it is not the same as an empty text.
 */
#include "toolchain/common/error_codes.h"
#include "toolchain/common/suite_string.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

using toolchain::String;

namespace {
std::string text(const String *s) { return s && s->CStr() ? s->CStr() : "<null>"; }
}  // namespace

TEST(String, SubstringCutsAtTheEndAndRefusesEmptyRanges)
{
    // Both ends are inclusive, so 2 and 3 give "cd", and an end past the text is cut to it. The
    // caller owns the result, hence the unique_ptr; a start at the length, 6 here, gives null.
    String s("abcdef");
    std::unique_ptr<String> cd(s.Substring(2, 3));
    std::unique_ptr<String> ef(s.Substring(4, 100));
    EXPECT_EQ(text(cd.get()), "cd");
    EXPECT_EQ(text(ef.get()), "ef");
    EXPECT_EQ(s.Substring(6, 7), nullptr);
    EXPECT_EQ(s.Substring(3, 2), nullptr);
    EXPECT_EQ(String().Substring(0, 0), nullptr);
}

TEST(String, ConcatSkipsNullParts)
{
    std::unique_ptr<String> x(String().Concat("x"));
    std::unique_ptr<String> none(String().Concat(String()));
    std::unique_ptr<String> ab(toolchain::Concat("a", String("b")));
    std::unique_ptr<String> a(String("a").Concat(static_cast<const char *>(nullptr)));
    EXPECT_EQ(text(x.get()), "x");
    // Joining two null texts still gives an object; its text is null.
    EXPECT_EQ(none->CStr(), nullptr);
    EXPECT_EQ(text(ab.get()), "ab");
    EXPECT_EQ(text(a.get()), "a");
}

TEST(String, AssignCopiesAndNullPlainTextLeavesIt)
{
    String s("keep");
    s.Assign(static_cast<const char *>(nullptr));
    EXPECT_EQ(text(&s), "keep");
    String other("new");
    String returned = s.Assign(other);
    EXPECT_EQ(text(&s), "new");
    EXPECT_EQ(text(&returned), "new");
    EXPECT_NE(s.CStr(), other.CStr());  // copies, never shares
}

TEST(String, EqualsNeedsTwoTexts)
{
    EXPECT_EQ(String("a").Equals(String("a")), 1);
    EXPECT_EQ(String("a").Equals(String("b")), 0);
    // Two null texts do not compare equal, though two empty ones do.
    EXPECT_EQ(String().Equals(String()), 0);
    EXPECT_EQ(String("").Equals(String("")), 1);
}

TEST(String, LengthAndStreaming)
{
    EXPECT_EQ(String().Length(), 0);
    EXPECT_EQ(String("abc").Length(), 3);
    std::ostringstream out;
    out << String("x") << String();
    EXPECT_EQ(out.str(), "x");
}

TEST(ErrorCodes, TextsAndUndefinedCodes)
{
    EXPECT_STREQ(toolchain::ErrorCodeText(-2001), "Memory Allocation Error.");
    EXPECT_STREQ(toolchain::ErrorCodeText(-2010), "Maximum FUNC Depth reached.");
    // An undefined code is also reported on stderr, so the capture must start before the lookup.
    testing::internal::CaptureStderr();
    EXPECT_STREQ(toolchain::ErrorCodeText(-2012), "Undefined Error.");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Code=-2012\n");
}

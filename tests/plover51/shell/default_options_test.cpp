/*
 * Tests how the assembler and C option strings are filled from a callback that gives the default
 * text for a tool kind. Reset replaces a string that has content, while Complete fills it only
 * when it is empty, and both put the caller's include folder in place of the one in the defaults.
 */
#include "plover51/shell/default_options.h"

#include "interfaces/optboxutil/property_string.h"

#include <gtest/gtest.h>

using namespace plover51;

namespace {

std::optional<std::string> libraryDefaults(int kind)
{
    if (kind == AsmOptionKind)
        return "Processor            int     51\nAsmIncludeDirectory  str \"/lib/\"\n";
    if (kind == COptionKind)
        return "Processor            int     51\nCIncludeDirectory    str \"/lib/\"\n";
    return std::nullopt;
}

// A key that can't be read gives "<missing>", which sets it apart from a key with an empty value.
std::string key(const std::string &text, const char *name)
{
    std::string value;
    return _GetStrProperty(text, name, &value) ? value : "<missing>";
}

}  // namespace

TEST(DefaultOptions, ResetTakesTheLibraryDefaultsWithTheIncludeFolder)
{
    DefaultOptionStrings strings{"old asm", "old c"};
    ResetDefaultOptionStrings(strings, "/opt/suite/Include", libraryDefaults);
    EXPECT_EQ(key(strings.asmOptions, "AsmIncludeDirectory"), "/opt/suite/Include");
    EXPECT_EQ(key(strings.asmOptions, "CIncludeDirectory"), "<missing>");
    // The C defaults hold no AsmIncludeDirectory, so this key is added by the reset; the assembler
    // string gains no C key in return.
    EXPECT_EQ(key(strings.cOptions, "AsmIncludeDirectory"), "/opt/suite/Include");
    EXPECT_EQ(key(strings.cOptions, "CIncludeDirectory"), "/opt/suite/Include");
    int processor = 0;
    EXPECT_TRUE(_GetIntProperty(strings.cOptions, "Processor", &processor));
    EXPECT_EQ(processor, 51);
}

TEST(DefaultOptions, CompleteFillsOnlyEmptyStrings)
{
    DefaultOptionStrings strings{"kept", ""};
    CompleteDefaultOptionStrings(strings, "/inc", libraryDefaults);
    EXPECT_EQ(strings.asmOptions, "kept");
    EXPECT_EQ(key(strings.cOptions, "CIncludeDirectory"), "/inc");
}

TEST(DefaultOptions, AKindWithoutDefaultsStaysAsItIs)
{
    DefaultOptionStrings strings{"", "old c"};
    // Without defaults neither string is touched, whether empty or filled.
    ResetDefaultOptionStrings(strings, "/inc", [](int) { return std::nullopt; });
    EXPECT_EQ(strings.asmOptions, "");
    EXPECT_EQ(strings.cOptions, "old c");
}

/*
 * Compares the header text generated for a new module with complete expected texts, one for each
 * kind of file. The kind passed in selects the comment prefix, not the extension: blink.asm gets
 * // when the kind is C.
 */
#include "plover51/shell/module_header.h"

#include "plover51/shell/file_kind.h"

#include <gtest/gtest.h>

using namespace plover51;

namespace {

// A fixed time with one-digit hour, minute, second and day, so missing zero padding would show.
// tm_year counts from 1900 and tm_mon from 0, so 11 is December. The weekday is filled in by hand
// because formatting a tm does not work it out from the date.
std::tm created()
{
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 7;
    t.tm_wday = 1;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 3;
    return t;
}

}  // namespace

TEST(ModuleHeader, GoldensPerLanguage)
{
    const struct {
        int language;
        const char *text;
    } cases[] = {
        {AssemblyFileKind,
         "; ------------- PLOVER51 generated header -------------- \n"
         "; module  : blink.asm\n"
         "; created : 09:05:03, Monday, December 07, 2026\n"
         "; ----------------------------------------------------- \n"
         "\n"},
        {CFileKind,
         "// ------------- PLOVER51 generated header -------------- \n"
         "// module  : blink.asm\n"
         "// created : 09:05:03, Monday, December 07, 2026\n"
         "// ----------------------------------------------------- \n"
         "\n"},
        {TextFileKind,
         "------------- PLOVER51 generated header -------------- \n"
         "module  : blink.asm\n"
         "created : 09:05:03, Monday, December 07, 2026\n"
         "----------------------------------------------------- \n"
         "\n"},
        {ObjectFileKind, ""},
        {OtherFileKind, ""},
        {9, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GeneratedModuleHeader(c.language, "blink.asm", created()), c.text) << c.language;
}

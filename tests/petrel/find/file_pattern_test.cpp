/*
 * Checks two ways to compare a file name with a filter, both ignoring case: by prefixes of name
 * and extension, and by the whole name.
 */
#include "petrel/find/file_pattern.h"

#include <gtest/gtest.h>

using namespace petrel;

TEST(FilePattern, TheSubdirectoryWalkComparesPrefixes)
{
    struct Case {
        const char *file;
        const char *filter;
        bool matches;
    };
    // For "x.tar.gz" the extension is "tar.gz", so "tar" fits as its prefix and "gz" does not. A
    // pattern character beyond the end of the name fails, as in "a.c" with "a?.c".
    const Case cases[] = {
        {"TEST1.A51", "TEST", true},  // empty extension pattern, prefix of the name
        {"test1.a51", "TEST", true},  {"main.a51", "*.a51", true}, {"MAIN.A51", "*.a51", true},
        {"main.a51x", "*.a51", true},  // the pattern's end ends the comparison
        {"main.inc", "*.a51", false}, {"main", "*.a51", false},    {"ab.c", "a?.c", true},
        {"a.c", "a?.c", false},       {"main.a51", "*.*", true},   {"Makefile", "*.*", true},
        {"x.tar.gz", "*.tar", true},  // split at the first dot
        {"x.tar.gz", "*.gz", false},  {"anything", "", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MatchesFilter(c.file, SplitFilter(c.filter)), c.matches) << c.file << " " << c.filter;
}

TEST(FilePattern, TheFolderSearchMatchesWholeNames)
{
    struct Case {
        const char *file;
        const char *filter;
        bool matches;
    };
    // "*.*" also takes a name without a dot. In the last case the missing c rules out a match, but
    // a matcher that tried every way to share the letters among the stars would need very long to
    // find out.
    const Case cases[] = {
        {"main.a51", "*.a51", true},
        {"MAIN.A51", "*.a51", true},
        {"main.a51x", "*.a51", false},
        {"TEST1.A51", "TEST", false},
        {"TEST", "test", true},
        {"Makefile", "*.*", true},
        {"a.b.c", "*.c", true},
        {"abc", "a*c", true},
        {"ac", "a?c", false},
        {"aXbXc", "a*b*c", true},
        {"aaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*c", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MatchesWildcard(c.file, c.filter), c.matches) << c.file << " " << c.filter;
}

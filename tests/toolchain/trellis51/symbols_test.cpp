/*
 * Checks name resolution on small hand-made module lists: which library modules get linked, which
 * errors come out and in what order, and what address a public name gets. module() builds the
 * entries without any object file. The tests build a PublicIndex over a list and hand both to the
 * function under test. resolveExternals changes the linked flags inside the list it is given, so
 * linkedFlags() reads the outcome back from that same list.
 */
#include "symbols.h"

#include <gtest/gtest.h>

using namespace trellis;

namespace {

// Every public gets segment 0 and offset 10h and no segment is added, so the result serves checks
// on names; a test that asks for an address has to add segments and publics of its own.
Module module(std::string path, bool linked, std::vector<std::string> publics, std::vector<std::string> externals)
{
    Module m;
    m.path = m.name = std::move(path);
    m.linked = linked;
    m.read = true;
    for (auto &p : publics)
        m.publics.push_back({0, 0, 0x10, std::move(p)});
    // Externals are numbered from 0 in the order given.
    std::uint8_t n = 0;
    for (auto &e : externals)
        m.externals.push_back({2, n++, 0, std::move(e)});
    return m;
}

std::vector<bool> linkedFlags(const Modules &modules)
{
    std::vector<bool> out;
    for (const auto &m : modules)
        out.push_back(m.linked);
    return out;
}

}  // namespace

TEST(Resolution, LibraryModulesArePulledInOnlyWhenNeeded)
{
    struct Case {
        const char *what;
        Modules modules;
        bool resolved;
        std::vector<bool> linked;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"chain through two library modules",
         {module("main.obj", true, {"main"}, {"func"}), module("lib:aux", false, {"aux"}, {}),
          module("lib:func", false, {"func"}, {"aux"}), module("lib:unused", false, {"unused"}, {"nothing"})},
         true,
         {true, true, true, false},
         {}},
        {"name found without regard to case",
         {module("a.obj", true, {}, {"FUNC"}), module("lib:f", false, {"func"}, {})},
         true,
         {true, true},
         {}},
        {"first definer wins",
         {module("a.obj", true, {}, {"x"}), module("l1", false, {"x"}, {}), module("l2", false, {"x"}, {})},
         true,
         {true, true, false},
         {}},
        {"missing externals of the first module that has one",
         {module("a.obj", true, {}, {"gone", "also"}), module("b.obj", true, {}, {"later"})},
         false,
         {true, true},
         {"External \"gone\" defined in module \"a.obj\" is not exported by any module",
          "External \"also\" defined in module \"a.obj\" is not exported by any module"}},
        {"a missing name before a pulled module is reported once",
         {module("a.obj", true, {}, {"gone", "func"}), module("lib:f", false, {"func"}, {})},
         false,
         {true, true},
         {"External \"gone\" defined in module \"a.obj\" is not exported by any module"}},
        {"unlinked modules' externals are not resolved",
         {module("a.obj", true, {}, {}), module("lib", false, {}, {"gone"})},
         true,
         {true, false},
         {}},
    };
    for (const auto &c : cases) {
        // Resolving sets linked flags, so each case works on a copy and the const table stays as
        // written.
        Modules modules = c.modules;
        Errors errors;
        const PublicIndex publics(modules);
        EXPECT_EQ(resolveExternals(modules, publics, errors), c.resolved) << c.what;
        // Checked for failed cases too: with "gone" missing, lib:f must still be pulled in for
        // "func", so a missing name does not stop the rest of that module's externals.
        EXPECT_EQ(linkedFlags(modules), c.linked) << c.what;
        EXPECT_EQ(errors, c.errors) << c.what;
    }
}

TEST(Resolution, DuplicatePublicsOfTheFirstModuleThatHasThem)
{
    // "one" and "ONE" collide because case is ignored, and the message keeps the spelling of the
    // first module. "three" is the pair that stays unreported.
    Modules modules{module("a.obj", true, {"one", "two"}, {}), module("lib:x", false, {"ONE"}, {}),
                    module("b.obj", true, {"two", "three"}, {}), module("c.obj", true, {"three"}, {})};
    Errors errors;
    EXPECT_FALSE(checkDuplicatePublics(modules, PublicIndex(modules), errors));
    // Library modules count even when nothing would link them; the
    // duplicate of b.obj and c.obj is not reached.
    const std::vector<std::string> expected{
        "Public \"one\" defined in module \"a.obj\" is duplicated in module \"lib:x\"",
        "Public \"two\" defined in module \"a.obj\" is duplicated in module \"b.obj\"",
    };
    EXPECT_EQ(errors, expected);

    Modules distinct{module("a.obj", true, {"one"}, {}), module("b.obj", true, {"two"}, {})};
    Errors none;
    EXPECT_TRUE(checkDuplicatePublics(distinct, PublicIndex(distinct), none));
    EXPECT_TRUE(none.empty());
}

TEST(Resolution, PublicAddressComesFromALinkedModule)
{
    // The unlinked module comes first and also defines x, so a lookup that simply took the first
    // definer would choose the wrong one.
    Modules modules{module("lib:unlinked", false, {"x"}, {}), module("a.obj", true, {}, {})};
    modules[1].segments.push_back({});
    modules[1].segments[0].id = 1;
    modules[1].segments[0].base = 0x200;
    // The address is segment base plus offset, 200h + 34h = 234h, found through segment id 1.
    modules[1].publics.push_back({1, 0, 0x34, "X"});
    // No segment has id 9, so this name is known but has no address.
    modules[1].publics.push_back({9, 0, 0, "bad"});
    // Built after the last public is added, so that X and bad are in the list it indexes.
    const PublicIndex publics(modules);
    EXPECT_EQ(publicAddress(modules, publics, "x"), std::optional<std::uint32_t>(0x234));
    EXPECT_EQ(publicAddress(modules, publics, "bad"), std::nullopt);
    EXPECT_EQ(publicAddress(modules, publics, "none"), std::nullopt);
}

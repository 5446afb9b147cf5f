// Generated relocatable programs, assembled module by module by
// drive-tovan51v2 and linked by drive-trellis51 at several CODE bases, give
// the same memory image as the same code flattened into one absolute as31
// program at the placed addresses.
#include "omf_builder.h"
#include "run_program.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <set>

using namespace trellis::testing;

namespace {

constexpr unsigned DataBase = 0x30;
// Names steer clear of the SFR and bit names the reference assembler knows
// (T1, F0, ...).
// Bases whose programs stay inside one 2 KB block, so that ACALL and AJMP
// reach every module.
constexpr unsigned CodeBases[] = {0x0000, 0x0150, 0x1234, 0xC000};

struct Module {
    std::string relocatable;  // the module's own source
    std::string flat;         // its code for the flattened program
};

struct Program {
    std::vector<Module> modules;
};

std::string n(unsigned value) { return std::to_string(value); }

Program generate(unsigned seed)
{
    std::mt19937 random(seed);
    auto pick = [&random](unsigned count) { return unsigned(random() % count); };
    const unsigned count = 2 + pick(3);
    Program program;
    for (unsigned m = 1; m <= count; ++m) {
        auto other = [&] { return 1 + pick(count); };
        const std::string F = "FN" + n(m), L = "LB" + n(m) + "_";
        const unsigned statements = 6 + pick(7);
        std::vector<std::string> code;  // same text in both dialects
        std::set<unsigned> codeExterns, dataExterns;
        auto useCode = [&](unsigned k) {
            if (k != m)
                codeExterns.insert(k);
            return k;
        };
        for (unsigned j = 0; j < statements; ++j) {
            std::string line = L + n(j) + ":\t";
            const std::string local = L + n(pick(statements));
            switch (pick(13)) {
            case 0: line += "mov a,#" + n(pick(256)); break;
            case 1: line += "lcall FN" + n(useCode(other())); break;
            case 2: line += "acall FN" + n(useCode(other())); break;
            case 3: line += "ljmp " + local; break;
            case 4: line += "ajmp " + local; break;
            case 5: line += "sjmp " + local; break;
            case 6: line += "djnz r2," + local; break;
            case 7: line += "cjne a,#" + n(pick(256)) + "," + local; break;
            case 8: line += "mov dptr,#TAB" + n(useCode(other())); break;
            case 9: {
                const unsigned k = other();
                if (k != m)
                    dataExterns.insert(k);
                line += "mov VAR" + n(k) + ",#" + n(pick(256));
                break;
            }
            case 10: line += "jnz " + F; break;
            case 11: line += "mov r" + n(pick(8)) + ",a"; break;
            default: line += "ret"; break;
            }
            code.push_back(line);
        }
        // A relative jump into the next module, and one out of the last.
        code.push_back("\tsjmp FN" + n(useCode(m < count ? m + 1 : m)));
        const unsigned tableTarget = useCode(other());
        const std::string words = F + ",FN" + n(tableTarget) + "," + L + "0";
        const std::string bytes = n(pick(256)) + "," + n(pick(256));

        Module module;
        std::string &r = module.relocatable;
        r += "PROG" + n(m) + " SEGMENT CODE\nVARS" + n(m) + " SEGMENT DATA\n";
        for (unsigned k : codeExterns)
            r += "\tEXTRN CODE FN" + n(k) + ", TAB" + n(k) + "\n";
        for (unsigned k : dataExterns)
            r += "\tEXTRN DATA VAR" + n(k) + "\n";
        r += "\tRSEG VARS" + n(m) + "\nVAR" + n(m) + ":\tDS 2\n";
        r += "\tRSEG PROG" + n(m) + "\n" + F + ":\n";
        for (const auto &line : code)
            r += line + "\n";
        r += "TAB" + n(m) + ":\tDW " + words + "\n\tDB " + bytes + "\n";
        r += "\tPUBLIC FN" + n(m) + ", TAB" + n(m) + ", VAR" + n(m) + "\n\tEND\n";

        std::string &f = module.flat;
        f += F + ":\n";
        for (const auto &line : code)
            f += line + "\n";
        f += "TAB" + n(m) + ":\t.dw " + words + "\n\t.db " + bytes + "\n";
        program.modules.push_back(std::move(module));
    }
    return program;
}

std::string flatten(const Program &program, unsigned codeBase)
{
    std::string out;
    // Each module reserves two bytes of DATA, placed in module order.
    for (std::size_t m = 0; m < program.modules.size(); ++m)
        out += "\t.equ VAR" + n(unsigned(m + 1)) + ", " + n(DataBase + 2 * unsigned(m)) + "\n";
    out += "\t.org " + n(codeBase) + "\n";
    for (const auto &module : program.modules)
        out += module.flat;
    return out;
}

void writeText(const std::string &path, const std::string &text) { std::ofstream(path, std::ios::binary) << text; }

}  // namespace

// One generated program per seed, each a test of its own so that they run
// side by side.
class Differential : public ::testing::TestWithParam<unsigned> {};

TEST_P(Differential, LinkedRelocatableProgramsMatchAs31)
{
    const unsigned seed = GetParam();
    TempDir dir;
    const Program program = generate(seed);
    std::vector<std::string> sources, objects;
    for (std::size_t m = 0; m < program.modules.size(); ++m) {
        const std::string name = "m" + std::to_string(m + 1);
        writeText(dir.path(name + ".asm"), program.modules[m].relocatable);
        sources.push_back(name + ".asm");
        objects.push_back(dir.path(name + ".obj"));
    }
    std::vector<std::string> assemble{DRIVE_TOVAN51V2};
    assemble.insert(assemble.end(), sources.begin(), sources.end());
    ProgramResult assembled = runProgram(assemble, dir.path(""));
    ASSERT_EQ(assembled.exitCode, 0) << "seed " << seed << "\n" << assembled.output;

    for (unsigned base : CodeBases) {
        SCOPED_TRACE("seed " + std::to_string(seed) + " base " + std::to_string(base));
        writeText(dir.path("flat.asm"), flatten(program, base));
        ProgramResult reference = runProgram({SUITE_TOOL_AS31, "flat.asm"}, dir.path(""));
        ASSERT_EQ(reference.exitCode, 0) << reference.output;

        char map[64];
        std::snprintf(map, sizeof map, "%X,0,%X,80,0", base, DataBase);
        std::vector<std::string> link{DRIVE_TRELLIS51, "-m", map, dir.path("linked.hex")};
        link.insert(link.end(), objects.begin(), objects.end());
        ProgramResult linked = runProgram(link);
        ASSERT_EQ(linked.exitCode, 0) << linked.output;

        HexImage expected = readHexWithSrecCat(dir.path("flat.hex"));
        HexImage actual = readHexWithSrecCat(dir.path("linked.hex"));
        EXPECT_EQ(actual.warnings, "");
        ASSERT_FALSE(expected.bytes.empty());
        EXPECT_EQ(actual.bytes, expected.bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(HundredPrograms, Differential, ::testing::Range(1u, 101u));

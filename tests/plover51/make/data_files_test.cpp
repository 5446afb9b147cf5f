// The installation's Include folder: the SFR definition files and the C
// start-up sources, as the build tree installs them.
#include "build_fixture.h"

#include "plover51/make/sfr_definition_file.h"
#include "run_program.h"
#include "toolchain/common/sfr_names.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

using namespace plover51;
using namespace plover51_test;

namespace {

// Ends in a slash, so file names are appended directly.
const std::string IncludeFolder = std::string(SUITE_BINARY_DIR) + "/Include/";

// A number as the SFR window reads one: trailing H or a 0x prefix for
// hexadecimal, else decimal.
int number(std::string text)
{
    // The suffix is tested before the prefix. 80H and 0x80 both give 128, while a plain 80 stays
    // 80. Text without digits makes std::stoi throw, which fails the test.
    if (!text.empty() && (text.back() == 'H' || text.back() == 'h'))
        return std::stoi(text.substr(0, text.size() - 1), nullptr, 16);
    if (text.size() > 1 && (text[1] == 'x' || text[1] == 'X'))
        return std::stoi(text.substr(2), nullptr, 16);
    return std::stoi(text);
}

// What one definition file says, with bits already resolved to absolute addresses. Entries that
// cannot be understood are collected in problems, so the reader can go on to the end of the file.
struct SfrFile {
    std::map<std::string, int> registers;  // name -> byte address
    std::map<std::string, int> bits;       // name -> bit address
    std::vector<std::string> problems;
};

SfrFile readSfrFile(const std::string &text)
{
    SfrFile file;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // Without a semicolon find() gives npos, and substr() then keeps the whole line.
        line = line.substr(0, line.find(';'));
        std::istringstream words(line);
        std::string name, kind, value;
        // Lines with fewer than three words, such as blank or comment lines, are passed over and
        // not counted as problems.
        if (!(words >> name >> kind >> value))
            continue;
        if (kind == "data") {
            file.registers[name] = number(value);
        } else if (kind == "bit") {
            // A bit is given either as a plain address or as register.bit. With TCON at 88H,
            // TCON.4 becomes 0x88 + 4 = 0x8C.
            const std::size_t dot = value.find('.');
            if (dot == std::string::npos) {
                file.bits[name] = number(value);
                continue;
            }
            // The file is read in one pass, so a register has to be defined above the bits that
            // refer to it.
            const auto reg = file.registers.find(value.substr(0, dot));
            if (reg == file.registers.end())
                file.problems.push_back(name + ": register not defined before its bit");
            else
                file.bits[name] = reg->second + std::stoi(value.substr(dot + 1));
        } else {
            file.problems.push_back(name + ": kind " + kind);
        }
    }
    return file;
}

std::string upper(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

TEST(SfrDefinitionFiles, EveryOfferedProcessorHasTheAssemblersNames)
{
    // Processors 51 and 52 share table code 1 and differ by the timer 2 names. Hence T2CON is the
    // name that must be absent for the one and present for the other.
    const struct {
        int processor, tableCode;
        const char *present, *absent;
    } cases[] = {{51, 1, "TCON", "T2CON"}, {52, 1, "T2CON", "ADCON"}, {515, 2, "ADCON", "RCAP2H"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.processor);
        const std::optional<std::string> text =
            suite_test::fileBytes(IncludeFolder + SfrDefinitionFileName(c.processor));
        ASSERT_TRUE(text);
        // The installed file must match the generated text byte for byte, so a change to the
        // generator needs the file to be installed again.
        EXPECT_EQ(*text, SfrDefinitionText(c.processor));
        const SfrFile file = readSfrFile(*text);
        EXPECT_TRUE(file.problems.empty()) << file.problems.front();
        EXPECT_TRUE(file.registers.count(c.present));
        EXPECT_FALSE(file.registers.count(c.absent));
        for (const toolchain::SfrName &n : toolchain::predefinedSfrNames(c.tableCode)) {
            // The shared table also lists timer 2 names, which a 51 does not have.
            if (c.processor == 51 && n.timer2)
                continue;
            const std::string name = upper(n.name);
            switch (n.kind) {
            case toolchain::SfrKind::Register:
            case toolchain::SfrKind::BitRegister:
                // The assertion comes before at(), which would throw for a missing name.
                ASSERT_TRUE(file.registers.count(name)) << name;
                EXPECT_EQ(file.registers.at(name), n.value) << name;
                break;
            case toolchain::SfrKind::Bit:
                ASSERT_TRUE(file.bits.count(name)) << name;
                EXPECT_EQ(file.bits.at(name), n.value) << name;
                break;
            // A predefined name that is neither a register nor a bit must not appear in the file
            // under either heading.
            default: EXPECT_FALSE(file.registers.count(name) || file.bits.count(name)) << name; break;
            }
        }
    }
}

TEST(StartupSources, AssembleAndLinkWithAnAssemblyMain)
{
    for (const char *startup : {"c0.src", "ci0.src"}) {
        SCOPED_TRACE(startup);
        BuildFixture f;
        // A missing start-up file becomes an empty source, so it shows as a failed check below.
        f.scratch.write(startup, suite_test::fileBytes(IncludeFolder + startup).value_or(""));
        f.scratch.write("main.asm", "M\tSEGMENT CODE\n\tRSEG M\nmain:\tsjmp main\n\tPUBLIC main\n\tEND\n");
        auto p = f.project("p.zpr", {startup, "main.asm"});
        int errors = 0;
        ASSERT_TRUE(f.driver.Build(*p, errors, false));
        ASSERT_EQ(errors, 0) << f.host.text;
        const auto image = trellis::testing::readHexWithSrecCat(f.scratch / "p.hex");
        // The largest index used below is 0x109, so this keeps the reads inside the image. The
        // checks use addresses as indexes, which holds while the image starts at address 0.
        ASSERT_GT(image.bytes.size(), 0x10Bu);
        // Reset jumps to the start-up at the CODE start; it clears the
        // internal data, sets the stack pointer and jumps to main.
        const std::vector<unsigned char> reset(image.bytes.begin(), image.bytes.begin() + 3);
        EXPECT_EQ(reset, (std::vector<unsigned char>{0x02, 0x01, 0x00}));
        const std::vector<unsigned char> code(image.bytes.begin() + 0x100, image.bytes.begin() + 0x108);
        EXPECT_EQ(code, (std::vector<unsigned char>{0x78, 0x7F, 0xE4, 0xF6, 0xD8, 0xFD, 0x75, 0x81}));
        // The byte at 0x108 is left out of the checks, so the stack pointer's value is not pinned
        // here.
        EXPECT_EQ(image.bytes[0x109], 0x02);
    }
}

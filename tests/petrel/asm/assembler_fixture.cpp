/*
 * Drives the assembler over a source in the scratch folder and collects the results as plain
 * values that tests can compare. The source is written first, then run() starts the assembler and
 * steps it until it stops. After that messages(), code() and outputs() read what the run left in
 * the output list, the simulator session and the folder.
 */
#include "assembler_fixture.h"

#include <algorithm>
#include <fstream>

namespace petrel::testing {

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    // This body runs before the base class's destructor. The error_code overload stores a failure
    // in ignored instead of throwing from a destructor.
    std::filesystem::permissions(path(), std::filesystem::perms::owner_all, ignored);
}

std::string ScratchFolder::read(const std::string &name) const
{
    return suite_test::fileBytes(path() / name).value_or("");
}

std::vector<std::string> ScratchFolder::names() const
{
    std::vector<std::string> out;
    for (const auto &entry : std::filesystem::directory_iterator(path()))
        out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

std::tm fixedTime()
{
    std::tm t{};
    // tm counts years from 1900 and months from 0, so 124 and 2 are March 2024.
    t.tm_year = 124;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 14;
    t.tm_min = 7;
    t.tm_sec = 9;
    return t;
}

AssemblerTest::AssemblerTest() { assembler.SetClock(fixedTime); }

void AssemblerTest::assemble(const std::string &source, int limit)
{
    dir.write("prog.a51", source);
    run("prog.a51", limit);
}

int AssemblerTest::run(const std::string &name, int limit)
{
    assembler.Start(dir.file(name), switches);
    int steps = 0;
    while (assembler.IsRunning()) {
        assembler.Step(limit);
        ++steps;
    }
    return steps;
}

std::vector<std::string> AssemblerTest::messages() const
{
    const std::string folder = dir.path().string() + "/";
    std::vector<std::string> out;
    for (std::string line : output.lines) {
        if (line.rfind("Error: ", 0) != 0 && line.rfind("Warning: ", 0) != 0)
            continue;
        // All occurrences are cut, not just the first. The loop works on a copy, so output.lines
        // keeps the full paths.
        for (std::size_t at = line.find(folder); at != std::string::npos; at = line.find(folder))
            line.erase(at, folder.size());
        out.push_back(line);
    }
    return out;
}

std::vector<std::uint8_t> AssemblerTest::code(int address, int count) const
{
    std::vector<std::uint8_t> out;
    for (int i = 0; i < count; ++i)
        out.push_back(session->ReadCode(address + i));
    return out;
}

Outputs AssemblerTest::outputs(const std::string &base) const
{
    Outputs o;
    o.lines = output.lines;
    o.lst = dir.read(base + ".LST");
    o.hex = dir.read(base + ".HEX");
    o.sym = dir.read(base + ".SYM");
    o.lnk = dir.read(base + ".LNK");
    // Cells are taken whether written or not, so a stray byte also makes two Outputs differ.
    for (int a = 0; a < CSimulator::kCodeSize; ++a) {
        const CodeCell cell = session->GetCodeCell(a);
        o.code.push_back(cell.code);
        o.cellLines.push_back(cell.line);
        o.cellFiles.push_back(cell.file);
    }
    return o;
}

}  // namespace petrel::testing

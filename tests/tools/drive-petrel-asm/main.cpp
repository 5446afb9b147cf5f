// drive-petrel-asm SOURCE
// Assembles SOURCE as the stand-alone IDE does, without a window: prints
// the output list's lines, writes SOURCE's .LST, .HEX, .SYM and .LNK
// beside it. Exit status: 0 without errors, 1 with errors, 2 for a wrong
// command line.

#include "petrel/asm/assembler.h"
#include "petrel/sim/simulator.h"

#include <cstdio>
#include <memory>

namespace {

class PrintedOutput final : public petrel::AssemblerOutput {
public:
    void Clear() override {}
    void AddLine(std::string_view line) override
    {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
};

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: drive-petrel-asm SOURCE\n", stderr);
        return 2;
    }
    auto session = std::make_unique<petrel::CSimulator>();
    PrintedOutput output;
    petrel::CAssembler assembler(*session, output);
    assembler.Start(argv[1], petrel::OutputSwitches{true, true, true});
    while (assembler.Step()) {}
    std::fflush(stdout);
    return assembler.GetErrorCount() == 0 ? 0 : 1;
}

// drive-core51 [--steps N] [--break ADDR] [--trace] [--dump] HEXFILE
// Loads the hex file into code memory, resets the core and runs N steps
// (default 1000, or without end when a breakpoint is given); with --break
// the run ends after the step that reaches ADDR (hexadecimal), and the
// program counter and the steps taken are printed. Prints the registers
// after each step with --trace and the internal RAM and SFRs at the end
// with --dump. Core messages go to stderr.
#include "core51/core51.h"
#include "core51/intel_hex.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct PrintingHost : core51::Host {
    void ShowMessage(core51::MessageKind, const std::string &text) override { std::cerr << text << '\n'; }
};

int usage()
{
    std::cerr << "usage: drive-core51 [--steps N] [--break ADDR] [--trace] [--dump] HEXFILE\n";
    return 2;
}

void printRow(const char *what, int address, const std::uint8_t *bytes)
{
    std::printf("%s %02X:", what, address);
    for (int k = 0; k < 16; ++k)
        std::printf(" %02X", bytes[k]);
    std::printf("\n");
}

}  // namespace

int main(int argc, char **argv)
{
    long steps = -1;
    long breakAddress = -1;
    bool trace = false, dump = false;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--trace") {
            trace = true;
        } else if (arg == "--dump") {
            dump = true;
        } else if (arg == "--steps" && i + 1 < argc) {
            char *end = nullptr;
            steps = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || steps < 0 || argv[i][0] == '\0')
                return usage();
        } else if (arg == "--break" && i + 1 < argc) {
            char *end = nullptr;
            breakAddress = std::strtol(argv[++i], &end, 16);
            if (*end != '\0' || breakAddress < 0 || breakAddress > 0xFFFF || argv[i][0] == '\0')
                return usage();
        } else if (!arg.empty() && arg[0] != '-' && path.empty()) {
            path = arg;
        } else {
            return usage();
        }
    }
    if (path.empty())
        return usage();

    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "drive-core51: cannot open " << path << '\n';
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    core51::HexImage image = core51::parseIntelHex(text.str());
    if (image.error != core51::HexError::None) {
        std::cerr << "drive-core51: " << path << ": line " << image.line << ": " << core51::hexErrorText(image.error)
                  << '\n';
        return 1;
    }
    std::vector<std::uint8_t> code = std::move(image.bytes), xram(core51::kMemorySize);

    PrintingHost host;
    core51::Core cpu({code.data(), xram.data(), nullptr}, host);
    cpu.ResetCpu();
    const auto &s = cpu.state();
    if (steps < 0)
        steps = breakAddress < 0 ? 1000 : LONG_MAX;
    long taken = 0;
    if (breakAddress >= 0)
        cpu.SetBreakpointBit(static_cast<std::uint16_t>(breakAddress));
    // Without a trace the core's own run loop takes the steps.
    while (!trace && taken < steps) {
        const int chunk = static_cast<int>(std::min<long>(steps - taken, INT_MAX));
        const int done = cpu.Run(chunk);
        taken += done;
        if (done < chunk || cpu.IsBreakpoint(s.pc))
            break;
    }
    while (trace && taken < steps) {
        cpu.ExecuteInstruction();
        ++taken;
        const std::uint8_t *r = s.direct.data() + s.registerBankBase;
        std::printf("PC=%04X A=%02X B=%02X PSW=%02X SP=%02X DPTR=%04X R0=%02X R1=%02X R2=%02X R3=%02X "
                    "R4=%02X R5=%02X R6=%02X R7=%02X\n",
                    static_cast<unsigned>(s.pc), s.direct[core51::ACC], s.direct[core51::B], s.direct[core51::PSW],
                    s.direct[core51::SP], (s.direct[core51::DPH] << 8) | s.direct[core51::DPL], r[0], r[1], r[2], r[3],
                    r[4], r[5], r[6], r[7]);
        if (cpu.IsBreakpoint(s.pc))
            break;
    }
    if (breakAddress >= 0)
        std::printf("PC=%04X after %ld steps\n", static_cast<unsigned>(s.pc), taken);
    if (dump) {
        for (int a = 0; a < 0x100; a += 16) {
            std::uint8_t row[16];
            for (int k = 0; k < 16; ++k)
                row[k] = cpu.ReadIndirect(a + k);
            printRow("IRAM", a, row);
        }
        for (int a = 0x80; a < 0x100; a += 16)
            printRow("SFR", a, s.direct.data() + a);
    }
    return 0;
}

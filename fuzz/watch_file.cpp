// The stand-alone IDE's WATCH.DAT: what it reads writes back and reads
// again the same, wherever the written line stays within the reader's line
// length; then the items go into a session on an assembled program, whose
// watch window shows each row and takes a typed value into it.

#include "petrel/asm/assembler.h"
#include "petrel/asm/assembler_operands.h"
#include "petrel/sim/simulator.h"
#include "petrel/sim/watch_item.h"
#include "scratch_folder.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

class Discard : public petrel::AssemblerOutput {
public:
    void Clear() override {}
    void AddLine(std::string_view) override {}
};

// Symbols of each kind a watch expression may name.
constexpr std::string_view kProgram = "COUNTER EQU 30H\n"
                                      "FLAG BIT 21H.4\n"
                                      "TOP EQU 7FFFFFFFH\n"
                                      "BOTTOM EQU -1\n"
                                      " ORG 100H\n"
                                      "TEXT: DB 'HELLO',0\n"
                                      "START: MOV A,#1\n"
                                      " END\n";

// The assembled program, once per process; its symbols outlive every input.
struct Program {
    Program()
    {
        const std::string path = fuzz::writeScratchFile("WATCHED.ASM", kProgram.data(), kProgram.size());
        fuzz::InScratchFolder here;
        assembler.Start(path, {false, false, false});
        while (assembler.Step())
            ;
        assembler.Finish();
        if (assembler.GetErrorCount() != 0)
            std::abort();
    }
    std::unique_ptr<petrel::CSimulator> session = std::make_unique<petrel::CSimulator>();
    Discard output;
    petrel::CAssembler assembler{*session, output};
};

void checkRoundTrip(const std::vector<petrel::WatchItem> &items)
{
    std::string text;
    for (const petrel::WatchItem &item : items) {
        const std::string line = petrel::FormatWatchFileLine(item);
        if (line.size() - 2 > petrel::kWatchLineLimit)
            return;
        text += line;
    }
    if (petrel::ParseWatchFile(text) != items)
        std::abort();
}

// External RAM the typed value may have written back to 0 (the chip's
// state is put back whole before the next input).
void clearWritten(petrel::CSimulator &session, const petrel::WatchItem &item, std::size_t typed)
{
    if (item.resourceType != petrel::WatchExternalMemory || item.address < 0)
        return;
    const std::int64_t span = item.format == petrel::WatchString ? std::max<std::int64_t>(typed, item.stringLength) : 4;
    const std::int64_t end = std::min<std::int64_t>(item.address + span, petrel::CSimulator::kCodeSize);
    for (std::int64_t address = item.address; address < end; ++address)
        session.WriteXram(static_cast<std::int32_t>(address), 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static Program program;
    const std::vector<petrel::WatchItem> items = petrel::ParseWatchFile({reinterpret_cast<const char *>(data), size});
    checkRoundTrip(items);

    // One session for every input (a new one costs more than the input),
    // put back as it was made: what the last input's typed values wrote is
    // gone.
    static const auto session = std::make_unique<petrel::CSimulator>();
    static petrel::AssemblerOperands operands(program.assembler, *session);
    while (session->GetWatchCount() > 0)
        session->DeleteWatchItem(0);
    session->Cpu().state() = core51::CpuState{};
    session->ResetCpu();

    for (const petrel::WatchItem &item : items) {
        session->SetWatchItem("", petrel::WatchNoResource, petrel::WatchByte, 0, "", 0, 0, 0, -1);
        session->PutWatchItem(session->GetWatchCount() - 1, item);
    }
    for (int row = 0; row < session->GetWatchCount(); ++row) {
        const int defaultRadix = row % 5;
        if (session->FormatWatchLine(row, defaultRadix).size() > 78)
            std::abort();
        // The expression typed back as the value, as a user might.
        const petrel::WatchItem item = session->GetWatchItem(row);
        session->SetWatchValue(row, item.expression);
        if (session->FormatWatchLine(row, defaultRadix, 20).size() > 20)
            std::abort();
        clearWritten(*session, session->GetWatchItem(row), item.expression.size());
    }
    return 0;
}

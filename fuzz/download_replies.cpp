// The board's replies to the stand-alone IDE's code download. A small
// program is sent, and the input is what the board answers, in steps
// (board_line.h), one download step each. Whatever the board says, the
// download never passes the program's end, resends at most five times,
// and, once the board falls silent, ends: sent whole and closed, or failed.

#include "board_line.h"
#include "petrel/link/code_download.h"
#include "petrel/link/records.h"
#include "petrel/sim/simulator.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

// Three records: two whole ones and a short last one.
constexpr int kProgramBytes = 2 * petrel::kMaxRecordBytes + 2;

// The session holding it, once per process: the download only reads it.
const petrel::CSimulator &program()
{
    static const auto session = [] {
        auto made = std::make_unique<petrel::CSimulator>();
        for (int address = 0; address < kProgramBytes; ++address)
            made->StoreCode(address, static_cast<std::uint8_t>(address), address, 0);
        return made;
    }();
    return *session;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static constexpr petrel::Millis kSilences[] = {0, 1, petrel::CodeDownload::kRtsDelay + 1,
                                                   petrel::CodeDownload::kAnswerTime + 1};
    fuzz::StepClock clock;
    auto line = std::make_unique<fuzz::BoardLine>();
    fuzz::BoardLine &board = *line;
    petrel::CMonitorPort port(std::move(line));
    if (!port.Open(0))
        std::abort();
    petrel::CodeDownload download(port, program(), clock);
    const auto step = [&] {
        download.Step();
        if (download.GetAddress() > download.GetEndAddress() ||
            download.GetRetryCount() > petrel::CodeDownload::kMaxResends)
            std::abort();
    };
    // Into sending: the reset pulse and the settling time pass first.
    for (petrel::Millis wait :
         {petrel::CodeDownload::kRtsDelay, petrel::CodeDownload::kResetPulse, petrel::CodeDownload::kSettle}) {
        clock.now += wait + 1;
        step();
    }
    if (download.GetState() != petrel::DownloadState::Sending)
        std::abort();
    fuzz::playSteps(data, size, kSilences, clock, board, step);

    board.incoming.clear();
    for (int i = 0; i < 64 && download.IsActive() && download.GetState() != petrel::DownloadState::Failed; ++i) {
        clock.now += petrel::CodeDownload::kAnswerTime + 1;
        step();
    }
    if (download.GetState() == petrel::DownloadState::Failed
            ? download.GetAddress() >= download.GetEndAddress()
            : download.IsActive() || download.GetAddress() != kProgramBytes)
        std::abort();
    return 0;
}

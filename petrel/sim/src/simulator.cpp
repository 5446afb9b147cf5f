// The session's program, memories, source files and the queue of the core's
// messages.
#include "petrel/sim/simulator.h"

#include <algorithm>

namespace petrel {

namespace {

// ZeroedCells does not check its index, so addresses from callers pass through here before they
// reach an array.
bool inCode(std::int32_t address) { return address >= 0 && address < CSimulator::kCodeSize; }

// Only the letters A to Z are folded; bytes above 7FH must match exactly. Sizes are compared
// first, since std::equal would otherwise read past the end of a shorter b.
bool equalsIgnoringCase(const std::string &a, const std::string &b)
{
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    return a.size() == b.size() &&
        std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

// The one-byte code_ comes first, then three four-byte arrays, then xram_: offsets 0, 1, 5, 9 and
// 13 times kCodeSize, 14 in total as in kCellBytes. Members are built in declaration order, so
// cellPages_ must stay declared before the arrays, and the arrays and host_ before core_, which
// receives their pointers.
CSimulator::CSimulator()
    : code_(cellPages_.data(), kCodeSize),
      lines_(cellPages_.data() + kCodeSize, kCodeSize),
      files_(cellPages_.data() + 5 * kCodeSize, kCodeSize),
      counts_(cellPages_.data() + 9 * kCodeSize, kCodeSize),
      xram_(cellPages_.data() + 13 * kCodeSize, kCodeSize),
      core_({code_.data(), xram_.data(), counts_.data()}, host_)
{
}

CSimulator::~CSimulator() = default;

// Only the list is emptied. Cells and breakpoint records keep their file numbers, and
// AddSourceFile hands out numbers from 0 again.
void CSimulator::ClearSourceFiles() { sourceFiles_.clear(); }

int CSimulator::AddSourceFile(const std::string &path)
{
    const int found = FindSourceFile(path);
    if (found >= 0)
        return found;
    sourceFiles_.push_back(path);
    return static_cast<int>(sourceFiles_.size()) - 1;
}

int CSimulator::FindSourceFile(const std::string &path) const
{
    for (std::size_t i = 0; i < sourceFiles_.size(); ++i) {
        if (equalsIgnoringCase(sourceFiles_[i], path))
            return static_cast<int>(i);
    }
    return -1;
}

// The written range is zeroed before the bias changes, because a cell stored under the old bias
// would read as a different line and file under the new one. External RAM is left alone.
void CSimulator::ClearCode()
{
    if (writtenLow_ <= writtenHigh_) {
        const auto from = static_cast<std::size_t>(writtenLow_);
        const auto count = static_cast<std::size_t>(writtenHigh_ - writtenLow_ + 1);
        std::fill_n(code_.begin() + from, count, 0);
        std::fill_n(lines_.begin() + from, count, 0);
        std::fill_n(files_.begin() + from, count, 0);
    }
    writtenLow_ = 0;
    writtenHigh_ = -1;
    cellBias_ = -1;  // zero cells read as line -1, file -1
    if (counted_)
        std::fill(counts_.begin(), counts_.end(), 0);
    counted_ = false;
    highestCodeAddress_ = -1;
}

bool CSimulator::StoreCode(std::int32_t address, std::uint8_t byte, std::int32_t line, std::int32_t file)
{
    if (!inCode(address))
        return false;
    highestCodeAddress_ = std::max(highestCodeAddress_, address);
    // An empty range must start at the first address stored; taking the minimum with the initial 0
    // would make ClearCode zero from 0. Stores at 0100H and then 0200H give the range 0100H to
    // 0200H.
    if (writtenLow_ > writtenHigh_)
        writtenLow_ = writtenHigh_ = address;
    writtenLow_ = std::min(writtenLow_, address);
    writtenHigh_ = std::max(writtenHigh_, address);
    code_[address] = byte;
    lines_[address] = line ^ cellBias_;
    files_[address] = file ^ cellBias_;
    return true;
}

void CSimulator::SetBreakpointBit(std::int32_t address)
{
    // Without the test the cast would wrap 10000H to 0 and mark the wrong address.
    if (inCode(address))
        core_.SetBreakpointBit(static_cast<std::uint16_t>(address));
}

void CSimulator::SetMonitorBreak(bool used, std::uint16_t target)
{
    breakUsed_ = used;
    breakTarget_ = target;
}

CodeCell CSimulator::GetCodeCell(std::int32_t address) const
{
    if (!inCode(address))
        return {0, -1, -1, 0};
    return {code_[address], lineAt(address), fileAt(address), counts_[address]};
}

// Outside the code space the result is 0, whereas GetCodeCell reports file -1 there.
std::int32_t CSimulator::GetFileIndexAt(std::int32_t address) const { return inCode(address) ? fileAt(address) : 0; }

std::int32_t CSimulator::GetPCLine() const
{
    const std::int32_t pc = core_.state().pc;
    return inCode(pc) ? lineAt(pc) : 0;
}

std::string CSimulator::GetPCFileName() const
{
    // GetCodeCell accepts a program counter past FFFFH and gives file -1, which ends as an empty
    // name.
    const std::int32_t file = GetCodeCell(core_.state().pc).file;
    if (file < 0 || file >= static_cast<std::int32_t>(sourceFiles_.size()))
        return {};
    return sourceFiles_[file];
}

// Bounded by the highest address that holds code, not by the last
// statement's address: code placed above the last statement (an ORG back
// down at the end of the source) is found too.
std::int32_t CSimulator::FindLineAddress(std::int32_t file, std::int32_t line) const
{
    // Callers pass FindSourceFile's -1 straight in, and cells without source also hold file -1, so
    // an unknown file could otherwise match one of them.
    if (file < 0)
        return -1;
    // Searching upwards finds the first byte of a line that produced several. After ClearCode the
    // highest address is -1 and the loop does not run.
    for (std::int32_t a = 0; a <= highestCodeAddress_; ++a) {
        if (lineAt(a) == line && fileAt(a) == file)
            return a;
    }
    return -1;
}

std::uint8_t CSimulator::ReadXram(std::int32_t address) const { return inCode(address) ? xram_[address] : 0; }

void CSimulator::WriteXram(std::int32_t address, std::uint8_t value)
{
    if (inCode(address))
        xram_[address] = value;
}

bool CSimulator::CoreHost::IsMonitorBreakCall(std::uint16_t target)
{
    return sim_.breakUsed_ && target == sim_.breakTarget_;
}

void CSimulator::CoreHost::ShowMessage(core51::MessageKind kind, const std::string &text)
{
    sim_.QueueMessage(kind, text);
}

// A runaway loop raises the same message at the same place over and over;
// the user sees it once per run. The core raises each message with the
// program counter still on the instruction (or, for the wrap, past FFFFH).
void CSimulator::QueueMessage(core51::MessageKind kind, const std::string &text)
{
    // The kind fills the upper 32 bits and the program counter the lower: kind 2 at 0100H gives
    // 200000100H. The text is not part of the key, so a second text of the same kind at the same
    // place is dropped.
    const std::uint64_t key = (static_cast<std::uint64_t>(kind) << 32) | static_cast<std::uint32_t>(core_.state().pc);
    if (shownThisRun_.insert(key).second)
        messages_.push_back({kind, text});
}

std::vector<SessionMessage> CSimulator::TakeMessages()
{
    // The swap empties the queue but leaves shownThisRun_, so a message already taken does not
    // return in a later slice of the same run.
    std::vector<SessionMessage> taken;
    taken.swap(messages_);
    return taken;
}

// The run commands call this before their first instruction. RunSlice does not, so its bursts
// still belong to the run that the command began. Setting counted_ makes the next ClearCode zero
// the counts.
void CSimulator::BeginRun()
{
    shownThisRun_.clear();
    counted_ = true;
}

}  // namespace petrel

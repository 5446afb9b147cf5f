// The execution step, register writes, reset and the stack check.
#include "core51/core51.h"
#include "handlers.h"
#include "timer_modes.h"

#include <cstdio>

namespace core51 {

namespace {

constexpr std::uint8_t kReti = 0x32;

}  // namespace

Core::Core(Memory memory, Host &host) : memory_(memory), host_(host) { ResetCpu(); }

void Core::ResetCpu()
{
    for (std::uint8_t sfr : {ACC, B,   PSW, DPL,    DPH,    IP,  IE,  TMOD, TCON, T2CON, TH0,
                             TL0, TH1, TL1, RCAP2L, RCAP2H, TL2, TH2, SCON, SBUF, PCON})
        s_.direct[sfr] = 0;
    s_.direct[SP] = 0x07;
    for (std::uint8_t port : {P0, P1, P2, P3})
        s_.direct[port] = 0xFF;
    s_.pc = 0;
    s_.highestStackPointer = 0;
    s_.lowPriorityInService = s_.highPriorityInService = 0;
    s_.transmitPending = 0;
    s_.interruptHold = 0;
    SelectRegisterBank();
}

void Core::message(MessageKind kind, const std::string &text)
{
    touched_ = true;  // its host may change the chip
    host_.ShowMessage(kind, text);
}

void Core::WriteDirect(int address, std::uint8_t value)
{
    if (address < 0 || address > 0xFF)
        return;
    s_.direct[address] = value;
    if (address >= 0x80)
        touched_ = true;
    switch (address) {
    case SBUF:
        if (!s_.transmitPending)
            s_.transmitCountdown = 10;
        s_.transmitPending = 1;
        s_.transmitByte = value;
        // The chip has separate receive and transmit buffers behind SBUF: a
        // byte sent while a received one is unread must not replace it.
        if (s_.receiveHeld && (s_.direct[SCON] & scon::RI))
            s_.direct[SBUF] = s_.receivedByte;
        else
            s_.receiveHeld = 0;
        break;
    case PSW: SelectRegisterBank(); break;
    case ACC: UpdateParity(); break;
    case IE:
    case IP: s_.interruptHold = 1; break;
    case P0: host_.PortWritten(0, value); break;
    case P1: host_.PortWritten(1, value); break;
    case P2: host_.PortWritten(2, value); break;
    case P3: host_.PortWritten(3, value); break;
    default: break;
    }
}

void Core::WriteIndirect(int address, std::uint8_t value)
{
    if (address >= 0 && address < 0x80)
        WriteDirect(address, value);
    else if (address >= 0x80 && address <= 0xFF)
        s_.upperRam[address - 0x80] = value;
}

std::uint8_t Core::ReadIndirect(int address) const
{
    if (address >= 0 && address < 0x80)
        return s_.direct[address];
    if (address >= 0x80 && address <= 0xFF)
        return s_.upperRam[address - 0x80];
    return 0;
}

bool Core::ReceiveByte(std::uint8_t byte)
{
    const std::uint8_t control = s_.direct[SCON];
    if (!(control & scon::REN) || (control & scon::RI))
        return false;
    s_.direct[SBUF] = byte;
    s_.direct[SCON] = static_cast<std::uint8_t>(control | scon::RI);
    s_.receiveHeld = 1;
    s_.receivedByte = byte;
    return true;
}

void Core::CheckStackPush(int n)
{
    int next = s_.direct[SP] + n;
    if (next > s_.highestStackPointer)
        s_.highestStackPointer = next;
    if (next >= host_.GetStackLimit()) {
        char text[80];
        std::snprintf(text, sizeof text, "PUSH accessed unavialable memory (%d) at addr: %u.", next,
                      static_cast<unsigned>(s_.pc));
        message(MessageKind::StackOverflow, text);
    }
}

void Core::Push(std::uint8_t value)
{
    std::uint8_t sp = static_cast<std::uint8_t>(s_.direct[SP] + 1);
    s_.direct[SP] = sp;
    WriteIndirect(sp, value);
}

// External interrupt requests are TCON's IE0 and IE1: in level mode (IT0/IT1
// clear) they follow the pin, in edge mode a falling edge since the previous
// sampling sets them until the interrupt is entered or the program clears
// them. The pins are P3's INT0 and INT1.
void Core::SampleExternalInterrupts()
{
    const std::uint8_t pins = s_.direct[P3];
    const std::uint8_t t = s_.direct[TCON];
    const auto requests = [](int low) {
        return static_cast<std::uint8_t>(((low & p3::INT0) ? tcon::IE0 : 0) | ((low & p3::INT1) ? tcon::IE1 : 0));
    };
    const std::uint8_t low = requests(~pins);
    const std::uint8_t fell = requests(s_.sampledP3 & ~pins);
    const std::uint8_t level =
        static_cast<std::uint8_t>(((t & tcon::IT0) ? 0 : tcon::IE0) | ((t & tcon::IT1) ? 0 : tcon::IE1));
    s_.direct[TCON] = static_cast<std::uint8_t>((t & ~level) | (low & level) | (fell & ~level));
    s_.sampledP3 = pins;
    s_.sampledTcon = s_.direct[TCON];
}

// The transmitter finishes a byte once its countdown has run below zero; an
// idle transmitter's countdown stands at 10 for the next byte.
void Core::FinishTransmission()
{
    s_.transmitPending = 0;
    s_.transmitCountdown = 10;
    s_.direct[SCON] |= scon::TI;
    host_.SerialTransmitted(s_.transmitByte);
}

namespace {

// The sources in the chip's polling order.
struct Source {
    std::uint8_t bit;  // in IE and IP
    std::uint8_t vector;
};
constexpr Source kSources[] = {
    {ie::EX0, 0x03},  // IE0
    {ie::ET0, 0x0B},  // TF0
    {ie::EX1, 0x13},  // IE1
    {ie::ET1, 0x1B},  // TF1
    {ie::ES, 0x23},   // RI / TI
    {ie::ET2, 0x2B},  // TF2 / EXF2
};

}  // namespace

int Core::PendingInterrupt(bool &highPriority) const
{
    const std::uint8_t t = s_.direct[TCON];
    const std::uint8_t requests = static_cast<std::uint8_t>(
        ((t & tcon::IE0) ? ie::EX0 : 0) | ((t & tcon::TF0) ? ie::ET0 : 0) | ((t & tcon::IE1) ? ie::EX1 : 0) |
        ((t & tcon::TF1) ? ie::ET1 : 0) | ((s_.direct[SCON] & (scon::RI | scon::TI)) ? ie::ES : 0) |
        ((s_.direct[T2CON] & (t2con::TF2 | t2con::EXF2)) ? ie::ET2 : 0));
    const std::uint8_t live = requests & s_.direct[IE];
    if (!live)
        return -1;
    const std::uint8_t high = live & s_.direct[IP];
    const std::uint8_t low = s_.lowPriorityInService ? 0 : (live & ~s_.direct[IP]);
    const std::uint8_t pick = high ? high : low;
    for (int i = 0; i < 6; ++i) {
        if (pick & kSources[i].bit) {
            highPriority = high != 0;
            return i;
        }
    }
    return -1;
}

bool Core::CheckInterrupts()
{
    bool highPriority = false;
    const int source = PendingInterrupt(highPriority);
    if (source < 0)
        return false;
    EnterInterrupt(source, highPriority);
    return true;
}

void Core::EnterInterrupt(int source, bool highPriority)
{
    std::uint8_t &t = s_.direct[TCON];
    switch (source) {
    case 0:
        if (t & tcon::IT0)  // edge mode
            t &= ~tcon::IE0;
        break;
    case 1: t &= ~tcon::TF0; break;
    case 2:
        if (t & tcon::IT1)  // edge mode
            t &= ~tcon::IE1;
        break;
    case 3: t &= ~tcon::TF1; break;
    default: break;
    }
    (highPriority ? s_.highPriorityInService : s_.lowPriorityInService) = 1;
    CheckStackPush(2);
    Push(static_cast<std::uint8_t>(s_.pc));
    Push(static_cast<std::uint8_t>(s_.pc >> 8));
    ++s_.callDepth;
    s_.cycles += 2;
    AdvanceTimers(2);
    s_.pc = kSources[source].vector;
}

// Out of the step's line: it is rare, and its text would weigh on every step.
__attribute__((noinline)) void Core::WrapProgramCounter()
{
    message(MessageKind::ProgramCounterWrap, "Program counter wrapped around from 0xFFFF to 0x0000");
    s_.pc &= 0xFFFF;
}

__attribute__((always_inline)) inline void Core::EndInstruction(int cycles)
{
    s_.cycles += static_cast<std::uint32_t>(cycles);
    AdvanceTimers(cycles);
    SelectRegisterBank();
    // The pins the instruction drove raise their requests at once, as on the chip.
    if (s_.direct[P3] != s_.sampledP3)
        SampleExternalInterrupts();
}

// Inlined into ExecuteInstruction and the run loop of a chip that is not quiet.
__attribute__((always_inline)) inline void Core::Step()
{
    // Sampling changes nothing while the pins and TCON stand as last sampled.
    if (s_.direct[P3] != s_.sampledP3 || s_.direct[TCON] != s_.sampledTcon)
        SampleExternalInterrupts();
    if (s_.pc > 0xFFFF)
        WrapProgramCounter();
    const std::uint8_t opcode = code(s_.pc);
    if (s_.transmitPending && s_.transmitCountdown < 0)
        FinishTransmission();
    if (s_.interruptHold) {
        s_.interruptHold = 0;
    } else if ((s_.direct[IE] & ie::EA) && !s_.highPriorityInService && opcode != kReti && CheckInterrupts()) {
        s_.interruptTaken = 1;
        return;
    }
    if (memory_.executionCounts)
        ++memory_.executionCounts[s_.pc];
    EndInstruction(dispatch(*this, opcode));
}

void Core::ExecuteInstruction() { Step(); }

int Core::ExecuteOpcode(std::uint8_t opcode) { return kHandlers[opcode](*this, opcode); }

void Core::StepInstruction()
{
    s_.cycles = 0;
    ExecuteInstruction();
}

bool Core::Quiet() const
{
    const std::uint8_t *d = s_.direct.data();
    if (Busy() || s_.interruptHold)
        return false;
    if (d[P3] != s_.sampledP3 || d[TCON] != s_.sampledTcon || d[P3] != s_.previousP3 || d[P1] != s_.previousP1)
        return false;
    if (s_.registerBankBase != (d[PSW] & psw::RS) || static_cast<std::uint32_t>(s_.pc) > 0xFFFF)
        return false;
    bool highPriority = false;
    return !(d[IE] & ie::EA) || s_.highPriorityInService || PendingInterrupt(highPriority) < 0;
}

// An overflow that sets a flag in TCON ends the quiet loop: the next step
// samples the requests again and may enter the timer's interrupt.
__attribute__((always_inline)) inline bool Core::AdvanceQuietTimers(int cycles)
{
    std::uint8_t *const d = s_.direct.data();
    const std::uint8_t t = d[TCON], m = d[TMOD];
    if (!cycles)
        return true;
    std::uint8_t flags = 0;
    if ((t & tcon::TR0) && countMode(m & tmod::MODE0, d[TL0], d[TH0], cycles))
        flags |= tcon::TF0;
    if ((t & tcon::TR1) && countMode((m & tmod::MODE1) >> 4, d[TL1], d[TH1], cycles))
        flags |= tcon::TF1;
    d[TCON] = t | flags;
    return d[TCON] == t;
}

// While the chip is quiet a step is its instruction alone: every check
// Step makes before and after it would find nothing to do. The first
// instruction that may have changed that is ended the full way, and the
// run goes on step by step until the chip is quiet again. Each loop takes
// at least one step and stops after a step that reaches a breakpoint.
template <bool counting> int Core::RunQuiet(int maxSteps)
{
    touched_ = false;
    const std::uint8_t *const program = memory_.code;
    std::uint32_t *const counts = memory_.executionCounts;
    const bool timing = s_.direct[TCON] & (tcon::TR0 | tcon::TR1);
    int n = 0;
    do {
        const std::int32_t pc = s_.pc;
        if constexpr (counting)
            ++counts[pc];
        const int cycles = dispatch(*this, program[pc]);
        ++n;
        if (touched_) {
            EndInstruction(cycles);
            break;
        }
        s_.cycles += static_cast<std::uint32_t>(cycles);
        if (timing && !AdvanceQuietTimers(cycles))
            break;  // a flag was raised
        const auto next = static_cast<std::uint32_t>(s_.pc);
        if (next > 0xFFFF)
            break;  // the next step wraps it
        if (s_.breakpoints[next >> 3] & bitMask(static_cast<std::int32_t>(next)))
            break;
    } while (n < maxSteps);
    return n;
}

int Core::RunSteps(int maxSteps)
{
    int n = 0;
    do {
        Step();
        ++n;
    } while (n < maxSteps && !IsBreakpoint(s_.pc) && (Busy() || !Quiet()));
    return n;
}

int Core::Run(int maxSteps)
{
    int n = 0;
    while (n < maxSteps) {
        if (!Quiet())
            n += RunSteps(maxSteps - n);
        else if (memory_.executionCounts)
            n += RunQuiet<true>(maxSteps - n);
        else
            n += RunQuiet<false>(maxSteps - n);
        if (IsBreakpoint(s_.pc))
            break;
    }
    return n;
}

}  // namespace core51

// The 8051 instruction core: one Core object is one simulated chip.
//
// The core owns the chip's inside (internal RAM, SFRs, timers, interrupts,
// the breakpoint bitmap); its user owns code memory, external RAM and the
// execution counts and lends them through Memory, and hears about the chip
// through Host. No Qt, no globals; the core never stops on its own, every
// problem goes to Host::ShowMessage and the run continues.
//
//   std::vector<uint8_t> code(core51::kMemorySize), xram(core51::kMemorySize);
//   MyHost host;                                 // overrides what it needs
//   core51::Core cpu({code.data(), xram.data()}, host);
//   cpu.ExecuteInstruction();                    // one step
//   cpu.state().direct[core51::ACC], cpu.state().pc, cpu.WriteDirect(...)
//   cpu.state().direct[core51::PSW] & core51::psw::CY   // named SFR bits
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace core51 {

inline constexpr int kMemorySize = 0x10000;

// SFR addresses the core acts on.
enum Sfr : std::uint8_t {
    P0 = 0x80,
    SP = 0x81,
    DPL = 0x82,
    DPH = 0x83,
    PCON = 0x87,
    TCON = 0x88,
    TMOD = 0x89,
    TL0 = 0x8A,
    TL1 = 0x8B,
    TH0 = 0x8C,
    TH1 = 0x8D,
    P1 = 0x90,
    SCON = 0x98,
    SBUF = 0x99,
    P2 = 0xA0,
    IE = 0xA8,
    P3 = 0xB0,
    IP = 0xB8,
    T2CON = 0xC8,
    RCAP2L = 0xCA,
    RCAP2H = 0xCB,
    TL2 = 0xCC,
    TH2 = 0xCD,
    PSW = 0xD0,
    ACC = 0xE0,
    B = 0xF0
};

// Bits of the SFRs the core acts on, as masks within their register.
namespace psw {
inline constexpr std::uint8_t CY = 0x80, AC = 0x40, F0 = 0x20, RS1 = 0x10, RS0 = 0x08, OV = 0x04, P = 0x01;
inline constexpr std::uint8_t RS = RS1 | RS0;  // register bank select
}  // namespace psw
namespace tcon {
inline constexpr std::uint8_t TF1 = 0x80, TR1 = 0x40, TF0 = 0x20, TR0 = 0x10, IE1 = 0x08, IT1 = 0x04, IE0 = 0x02,
                              IT0 = 0x01;
}  // namespace tcon
namespace tmod {
inline constexpr std::uint8_t GATE1 = 0x80, CT1 = 0x40, GATE0 = 0x08, CT0 = 0x04;
inline constexpr std::uint8_t MODE1 = 0x30, MODE0 = 0x03;  // M1 M0 of timer 1 and timer 0
}  // namespace tmod
namespace scon {
inline constexpr std::uint8_t SM0 = 0x80, SM1 = 0x40, SM2 = 0x20, REN = 0x10, TB8 = 0x08, RB8 = 0x04, TI = 0x02,
                              RI = 0x01;
}  // namespace scon
// IP has the same layout (PT2, PS, PT1, PX1, PT0, PX0).
namespace ie {
inline constexpr std::uint8_t EA = 0x80, ET2 = 0x20, ES = 0x10, ET1 = 0x08, EX1 = 0x04, ET0 = 0x02, EX0 = 0x01;
}  // namespace ie
namespace t2con {
inline constexpr std::uint8_t TF2 = 0x80, EXF2 = 0x40, RCLK = 0x20, TCLK = 0x10, EXEN2 = 0x08, TR2 = 0x04, CT2 = 0x02,
                              CPRL2 = 0x01;
}  // namespace t2con
// Port pins with a second function the core simulates.
namespace p3 {
inline constexpr std::uint8_t T1 = 0x20, T0 = 0x10, INT1 = 0x08, INT0 = 0x04;
}  // namespace p3
namespace p1 {
inline constexpr std::uint8_t T2EX = 0x02, T2 = 0x01;
}  // namespace p1

// The simulated chip's state. Views read it directly; writes that have side
// effects go through Core::WriteDirect / Core::WriteIndirect.
struct CpuState {
    std::array<std::uint8_t, 256> direct{};        // 00-7F RAM, 80-FF SFRs
    std::array<std::uint8_t, 128> upperRam{};      // indirect 80-FF
    std::uint8_t registerBankBase = 0;             // direct address of R0
    std::int32_t pc = 0;                           // may pass FFFFH after a branch
    std::array<std::uint8_t, 8192> breakpoints{};  // bit (a & 7) of byte a >> 3
    std::int32_t highestStackPointer = 0;          // "Max SP"
    std::uint32_t cycles = 0;                      // "Cycles"
    std::uint8_t lowPriorityInService = 0;
    std::uint8_t highPriorityInService = 0;
    std::uint8_t previousP1 = 0xFF;  // after the previous instruction
    std::uint8_t previousP3 = 0xFF;
    std::uint8_t sampledP3 = 0xFF;    // at the previous interrupt sampling
    std::uint8_t sampledTcon = 0xFF;  // TCON as that sampling left it
    std::uint8_t transmitPending = 0;
    std::int32_t transmitCountdown = 10;  // machine cycles
    std::uint8_t transmitByte = 0;        // what the program wrote to SBUF
    std::uint8_t receiveHeld = 0;         // a received byte waits in SBUF
    std::uint8_t receivedByte = 0;
    std::int32_t callDepth = 0;
    std::int32_t interruptTaken = 0;  // the step entered an interrupt
    std::uint8_t interruptHold = 0;   // one instruction after RETI / IE / IP write
};

// Memory the user lends the core, kMemorySize entries each. The arrays must
// outlive the core. executionCounts may be null (nothing is counted).
struct Memory {
    const std::uint8_t *code = nullptr;
    std::uint8_t *xram = nullptr;
    std::uint32_t *executionCounts = nullptr;
};

enum class MessageKind { UndefinedInstruction, StackOverflow, ProgramCounterWrap };

// What the core asks of, and tells, its user. Every default does nothing.
class Host {
public:
    virtual ~Host() = default;
    // LCALL to target is the monitor break call of a program built with BREAK.
    virtual bool IsMonitorBreakCall(std::uint16_t target)
    {
        (void)target;
        return false;
    }
    // 128 or 256 (StackLimitFor the processor type).
    virtual int GetStackLimit() { return 256; }
    virtual void ShowMessage(MessageKind kind, const std::string &text)
    {
        (void)kind;
        (void)text;
    }
    // A byte written to SBUF finished its transmission (TI is now set).
    virtual void SerialTransmitted(std::uint8_t byte) { (void)byte; }
    // The program (or WriteDirect) wrote the latch of port 0-3.
    virtual void PortWritten(int port, std::uint8_t value)
    {
        (void)port;
        (void)value;
    }
};

// Processor types 0 8751, 1 8752, 2 8031, 3 8032.
constexpr int StackLimitFor(int processorType) { return (processorType == 1 || processorType == 3) ? 256 : 128; }

struct Handlers;

class Core {
public:
    Core(Memory memory, Host &host);

    CpuState &state() { return s_; }
    const CpuState &state() const { return s_; }

    // One execution step: an instruction, or an interrupt entry.
    void ExecuteInstruction();
    // Cycle total to 0, then one step.
    void StepInstruction();
    // Runs up to maxSteps steps; stops early after a step that leaves the
    // program counter on a breakpoint. Returns the steps taken.
    int Run(int maxSteps);
    // The instruction of this opcode at the program counter; its cycles.
    int ExecuteOpcode(std::uint8_t opcode);
    void ResetCpu();
    // Timers 0-2 and the transmit countdown by the cycles of an instruction;
    // then the port values become the previous ones for edge detection.
    void AdvanceTimers(int cycles)
    {
        if ((s_.direct[TCON] & (tcon::TR0 | tcon::TR1)) || (s_.direct[T2CON] & t2con::TR2)) {
            AdvanceRunningTimers(cycles);
            return;
        }
        if (s_.transmitPending)  // no timer runs: the common case
            s_.transmitCountdown -= cycles;
        s_.previousP1 = s_.direct[P1];
        s_.previousP3 = s_.direct[P3];
    }

    void WriteDirect(int address, std::uint8_t value);
    void WriteIndirect(int address, std::uint8_t value);
    std::uint8_t ReadIndirect(int address) const;
    void SelectRegisterBank() { s_.registerBankBase = s_.direct[PSW] & psw::RS; }
    void UpdateParity()
    {
        s_.direct[PSW] = static_cast<std::uint8_t>((s_.direct[PSW] & ~psw::P) | __builtin_parity(s_.direct[ACC]));
    }

    // A received serial byte: lands in SBUF and sets RI. Refused (false)
    // while the receiver is off (REN clear) or still holds a byte (RI set).
    bool ReceiveByte(std::uint8_t byte);

    void SetBreakpointBit(std::uint16_t address) { s_.breakpoints[address >> 3] |= bitMask(address); }
    void ClearBreakpointBit(std::uint16_t address) { s_.breakpoints[address >> 3] &= ~bitMask(address); }
    bool IsBreakpoint(std::int32_t address) const
    {
        return address >= 0 && address < kMemorySize && (s_.breakpoints[address >> 3] & bitMask(address));
    }
    void ClearBreakpointBitmap() { s_.breakpoints.fill(0); }

    // Stack check before a push of n bytes by the instruction at the program counter.
    void CheckStackPush(int n);

    static constexpr int BitToByteAddress(int bit) { return bit < 0x80 ? 0x20 + (bit >> 3) : (bit & 0xF8); }
    static constexpr std::uint8_t ToggleBit(std::uint8_t value, int n)
    {
        return static_cast<std::uint8_t>(value ^ (1u << n));
    }
    static constexpr std::uint8_t SetBitTo(std::uint8_t value, int flag, int n)
    {
        return static_cast<std::uint8_t>(flag ? value | (1u << n) : value & ~(1u << n));
    }
    // pc + length + the signed offset byte at pc + offsetPosition; a target
    // below 0 wraps into the top of the 64 KB.
    std::int32_t RelativeTarget(std::int32_t pc, int offsetPosition, int length) const
    {
        const std::int32_t target = pc + length + static_cast<std::int8_t>(code(pc + offsetPosition));
        return target < 0 ? target + kMemorySize : target;
    }

private:
    friend struct Handlers;
    static constexpr std::uint8_t bitMask(std::int32_t address)
    {
        return static_cast<std::uint8_t>(1u << (address & 7));
    }

    std::uint8_t code(std::int32_t address) const { return memory_.code[address & 0xFFFF]; }
    // One execution step, written once for ExecuteInstruction and RunSteps.
    void Step();
    // What follows an instruction: timers, register bank, pins sampled.
    void EndInstruction(int cycles);
    // Run's two loops: step by step, and the instructions alone.
    int RunSteps(int maxSteps);
    template <bool counting> int RunQuiet(int maxSteps);
    // True while a step is its instruction and the count of its cycles
    // alone: no byte is being sent, timers 0 and 1 (if they run) count
    // machine cycles ungated, timer 0 is not in mode 3 (where it lends
    // its flag and high byte to timer 1), timer 2 stands, no interrupt is
    // held back or would be entered, the pins stand as sampled and as the
    // last instruction left them, the register bank is selected. Within a
    // run only an SFR write, a RETI, a message to the host (touched_) or a
    // timer overflow that raises its flag can end that.
    bool Quiet() const;
    // What keeps most chips that are not quiet from it, at a glance.
    bool Busy() const
    {
        const std::uint8_t *d = s_.direct.data();
        if (s_.transmitPending || (d[T2CON] & t2con::TR2))
            return true;
        const std::uint8_t running = d[TCON] & (tcon::TR0 | tcon::TR1);
        if (!running)
            return false;
        const std::uint8_t m = d[TMOD];
        return (m & tmod::MODE0) == tmod::MODE0 || ((running & tcon::TR0) && (m & (tmod::GATE0 | tmod::CT0))) ||
            ((running & tcon::TR1) && (m & (tmod::GATE1 | tmod::CT1)));
    }
    // Timers 0 and 1 of a quiet chip by the cycles of an instruction; false
    // when an overflow raised a flag that was clear.
    bool AdvanceQuietTimers(int cycles);
    void WrapProgramCounter();
    void AdvanceRunningTimers(int cycles);
    void SampleExternalInterrupts();
    void FinishTransmission();
    // The source the chip would enter now (-1: none), and at which priority.
    int PendingInterrupt(bool &highPriority) const;
    bool CheckInterrupts();
    void EnterInterrupt(int source, bool highPriority);
    void Push(std::uint8_t value);
    void message(MessageKind kind, const std::string &text);

    CpuState s_;
    Memory memory_;
    Host &host_;
    bool touched_ = false;
};

}  // namespace core51

// The exported calls over the one simulated chip of the process.
#include "interfaces/vireo8031/vireo8031.h"

#include "isa51/disassembler.h"
#include "isa51/isa51.h"
#include "platform/export_guard.h"
#include "simulator.h"

#include <cstring>
#include <memory>
#include <shared_mutex>
#include <type_traits>

namespace {

// Create and Destroy replace the chip; every other call only uses it.
// Every call goes through one of the two helpers below or through the
// export guard itself, so no exception leaves the library.
std::shared_mutex chipMutex;
// Empty before VIREO8031_Create and after VIREO8031_Destroy. Users hold chipMutex shared while
// they work on it, so the chip cannot be destroyed in the middle of a call.
std::unique_ptr<vireo::Simulator> chip;

// Gives f's result, or the fallback when there is no chip. Without a second argument R is f's
// result type and the fallback its zero value, so a getter reads 0 with no chip.
template <class F, class R = std::invoke_result_t<F, vireo::Simulator &>> R withChip(F &&f, R fallback = {})
{
    return platform::guardExport(fallback, [&] {
        // Shared, so calls from several threads may be in here together; the simulator's own mutex
        // orders their work on the chip.
        std::shared_lock lock(chipMutex);
        return chip ? f(*chip) : fallback;
    });
}

template <class F> void onChip(F &&f)
{
    platform::guardVoidExport([&] {
        std::shared_lock lock(chipMutex);
        if (chip)
            f(*chip);
    });
}

// Checked before each narrowing to 16 bits: 0x10000 would otherwise wrap to address 0 and hit the
// wrong byte.
bool isCodeAddress(unsigned address) { return address <= 0xFFFF; }

// Only hands the command to the simulator's worker thread and returns; the end of the run arrives
// later as the stopped message. The address matters to RunKind::ToAddress alone.
void runCommand(vireo::RunKind kind, std::uint16_t address = 0)
{
    onChip([&](vireo::Simulator &s) { s.command(kind, address); });
}

}  // namespace

extern "C" {

int VIREO8031_Create(void)
{
    return platform::guardExport(0, [] {
        std::unique_lock lock(chipMutex);
        // A second call keeps the existing chip with its memory and breakpoints, and still gives
        // 1.
        if (!chip)
            chip = std::make_unique<vireo::Simulator>();
        return 1;
    });
}

void VIREO8031_Destroy(void)
{
    platform::guardVoidExport([] {
        std::unique_lock lock(chipMutex);
        // The destructor joins the worker while chipMutex is held exclusively. The worker loop
        // locks the simulator's mutex and not this one, so it can finish its slice and leave.
        chip.reset();
    });
}

void VIREO8031_RegisterNotify(platform::WindowHandle window, unsigned int stoppedMessage, unsigned int ioMessage)
{
    // Kept in the chip itself: a registration made before VIREO8031_Create is lost, and one made
    // before VIREO8031_Destroy does not carry over to the next chip.
    onChip([&](vireo::Simulator &s) { s.registerNotify(window, stoppedMessage, ioMessage); });
}

int VIREO8031_Init(void)
{
    return withChip([](vireo::Simulator &s) {
        s.init();
        return 1;
    });
}

void VIREO8031_UnInit(void)
{
    onChip([](vireo::Simulator &s) { s.uninit(); });
}

int VIREO8031_ReadHexFile(const char *path)
{
    // The simulator takes a std::string, which must not be built from a null pointer.
    if (!path)
        return VIREO8031_HEX_UNREADABLE;
    // The fallback is given explicitly so that a call without a chip reports a failed load.
    return withChip([&](vireo::Simulator &s) { return static_cast<int>(s.loadHexFile(path)); },
                    VIREO8031_HEX_UNREADABLE);
}

void VIREO8031_SetPC(unsigned int address, int flag)
{
    // A nonzero flag also queues a report, which drops a run in progress; with 0 a running program
    // simply goes on from the new address.
    if (isCodeAddress(address))
        onChip([&](vireo::Simulator &s) { s.setProgramCounter(static_cast<std::uint16_t>(address), flag != 0); });
}

void VIREO8031_StepInto(void) { runCommand(vireo::RunKind::StepInto); }
void VIREO8031_StepOver(void) { runCommand(vireo::RunKind::StepOver); }
void VIREO8031_StepOut(void) { runCommand(vireo::RunKind::StepOut); }
void VIREO8031_RunToBreakpoint(void) { runCommand(vireo::RunKind::ToBreakpoint); }
void VIREO8031_RunSkipBreakpoints(void) { runCommand(vireo::RunKind::SkipBreakpoints); }

void VIREO8031_RunToAddress(unsigned int address)
{
    if (isCodeAddress(address))
        runCommand(vireo::RunKind::ToAddress, static_cast<std::uint16_t>(address));
}

void VIREO8031_Stop(void)
{
    onChip([](vireo::Simulator &s) { s.stop(); });
}

void VIREO8031_Reset(void)
{
    onChip([](vireo::Simulator &s) { s.reset(); });
}

void VIREO8031_AddBP(unsigned int address)
{
    if (isCodeAddress(address))
        onChip([&](vireo::Simulator &s) { s.addBreakpoint(static_cast<std::uint16_t>(address)); });
}

void VIREO8031_ClearBP(unsigned int address)
{
    if (isCodeAddress(address))
        onChip([&](vireo::Simulator &s) { s.clearBreakpoint(static_cast<std::uint16_t>(address)); });
}

void VIREO8031_ClearAllBP(void)
{
    onChip([](vireo::Simulator &s) { s.clearAllBreakpoints(); });
}

int VIREO8031_ToggleBP(unsigned int address)
{
    // The same answer as for a breakpoint just removed: no breakpoint is set there now.
    if (!isCodeAddress(address))
        return 0;
    return withChip(
        [&](vireo::Simulator &s) { return s.toggleBreakpoint(static_cast<std::uint16_t>(address)) ? 1 : 0; });
}

unsigned char VIREO8031_GetCodeMem(unsigned int address)
{
    if (!isCodeAddress(address))
        return 0;
    return withChip([&](vireo::Simulator &s) { return s.code(static_cast<std::uint16_t>(address)); });
}

unsigned char VIREO8031_GetXDataMem(unsigned int address)
{
    if (!isCodeAddress(address))
        return 0;
    return withChip([&](vireo::Simulator &s) { return s.externalData(static_cast<std::uint16_t>(address)); });
}

unsigned char VIREO8031_GetIDataMem(unsigned int address)
{
    if (address > 0xFF)
        return 0;
    // Read as the chip's indirect addressing does, so 80 to FF give the upper internal RAM; the
    // SFRs at those addresses come from VIREO8031_GetSFR.
    return withChip([&](vireo::Simulator &s) { return s.internalData(static_cast<std::uint8_t>(address)); });
}

unsigned char VIREO8031_GetSFR(unsigned int address)
{
    if (address < 0x80 || address > 0xFF)
        return 0;
    return withChip([&](vireo::Simulator &s) { return s.sfr(static_cast<std::uint8_t>(address)); });
}

void VIREO8031_PutCodeMem(unsigned int address, unsigned char value)
{
    if (isCodeAddress(address))
        onChip([&](vireo::Simulator &s) { s.putCode(static_cast<std::uint16_t>(address), value); });
}

void VIREO8031_PutXDataMem(unsigned int address, unsigned char value)
{
    if (isCodeAddress(address))
        onChip([&](vireo::Simulator &s) { s.putExternalData(static_cast<std::uint16_t>(address), value); });
}

void VIREO8031_PutIDataMem(unsigned int address, unsigned char value)
{
    if (address <= 0xFF)
        onChip([&](vireo::Simulator &s) { s.putInternalData(static_cast<std::uint8_t>(address), value); });
}

void VIREO8031_PutSFR(unsigned int address, unsigned char value)
{
    if (address >= 0x80 && address <= 0xFF)
        onChip([&](vireo::Simulator &s) { s.putSfr(static_cast<std::uint8_t>(address), value); });
}

// Depends on the opcode alone, so it works with no chip created.
int VIREO8031_getInsSize(unsigned char opcode) { return isa51::entry(opcode).length; }

void VIREO8031_DisassembleInst(unsigned int address, unsigned char opcode, unsigned char byte1, unsigned char byte2,
                               char *text, unsigned int size)
{
    if (!text || size == 0)
        return;
    // Set before anything can throw, so a failed disassembly leaves the caller an empty string.
    text[0] = '\0';
    platform::guardVoidExport([&] {
        const std::uint8_t bytes[3] = {opcode, byte1, byte2};
        const std::string line = isa51::disassemble(static_cast<std::uint16_t>(address), bytes);
        // One byte stays free for the terminator: with size 8 a longer line is cut to 7
        // characters, with size 1 only the terminator is written.
        const std::size_t n = std::min<std::size_t>(line.size(), size - 1);
        std::memcpy(text, line.data(), n);
        text[n] = '\0';
    });
}

void VIREO8031_TtyChar(int character)
{
    // Accepts a character passed as signed or unsigned char: -28 and 228 both become the byte E4.
    // Values outside both ranges are ignored.
    if (character < -128 || character > 255)
        return;
    onChip([&](vireo::Simulator &s) { s.receive(static_cast<std::uint8_t>(character)); });
}

}  // extern "C"

/*
 * Passes the session's calls on to two C-style libraries, VIREO8031 for the simulated chip and
 * Vantor for the board. Simulator calls return nothing except the instruction size and the
 * disassembly; board calls turn the library's int into a bool, nonzero meaning true. Placing the
 * board's breakpoint is the exception: it goes through the Breakpoints object, which has to
 * outlive the link since only a reference is held.
 */
#include "plover51/debug/target_link.h"

#include "interfaces/vantor/vantor.h"
#include "interfaces/vireo8031/vireo8031.h"
#include "plover51/debug/breakpoints.h"

namespace plover51 {

void LiveTargetLink::SimSetPC(std::uint16_t address, int flag) { VIREO8031_SetPC(address, flag); }
void LiveTargetLink::SimStepInto() { VIREO8031_StepInto(); }
void LiveTargetLink::SimStepOver() { VIREO8031_StepOver(); }
void LiveTargetLink::SimStepOut() { VIREO8031_StepOut(); }
void LiveTargetLink::SimRunToBreakpoint() { VIREO8031_RunToBreakpoint(); }
void LiveTargetLink::SimRunSkipBreakpoints() { VIREO8031_RunSkipBreakpoints(); }
void LiveTargetLink::SimRunToAddress(std::uint16_t address) { VIREO8031_RunToAddress(address); }
void LiveTargetLink::SimStop() { VIREO8031_Stop(); }
void LiveTargetLink::SimReset() { VIREO8031_Reset(); }
int LiveTargetLink::SimInstructionSize(std::uint8_t opcode) { return VIREO8031_getInsSize(opcode); }

std::string LiveTargetLink::SimDisassemble(std::uint16_t address, std::uint8_t opcode, std::uint8_t byte1,
                                           std::uint8_t byte2)
{
    // Zeroed first, so the text is an empty string if nothing is written; the call gets the
    // buffer's size as its limit.
    char text[128] = {};
    VIREO8031_DisassembleInst(address, opcode, byte1, byte2, text, sizeof text);
    return text;
}

bool LiveTargetLink::BoardHostMode() { return VantorHostMode() != 0; }
bool LiveTargetLink::BoardRun(std::uint16_t entry) { return VantorRun(entry) != 0; }
bool LiveTargetLink::BoardContinue() { return VantorBpContinue() != 0; }
bool LiveTargetLink::BoardSingleStep() { return VantorBpSingleStep() != 0; }
bool LiveTargetLink::BoardNewBreakpoint(std::uint16_t address) { return VantorBpNewBP(address) != 0; }
bool LiveTargetLink::BoardProgramReset() { return VantorBpProgramReset() != 0; }
bool LiveTargetLink::BoardHardReset() { return VantorProgramReset() != 0; }

bool LiveTargetLink::BoardPlaceBreakpoint(std::uint16_t address)
{
    return breakpoints_.PlaceBoardBreakpoint(address);
}

}  // namespace plover51

#pragma once
// The session's calls reaching the simulated chip and the board library,
// with the board's one breakpoint kept by the breakpoints, apart from the
// user's list.

#include "plover51/debug/debug_session.h"

namespace plover51 {

class Breakpoints;

class LiveTargetLink final : public TargetLink {
public:
    explicit LiveTargetLink(Breakpoints &breakpoints) : breakpoints_(breakpoints) {}

    void SimSetPC(std::uint16_t address, int flag) override;
    void SimStepInto() override;
    void SimStepOver() override;
    void SimStepOut() override;
    void SimRunToBreakpoint() override;
    void SimRunSkipBreakpoints() override;
    void SimRunToAddress(std::uint16_t address) override;
    void SimStop() override;
    void SimReset() override;
    int SimInstructionSize(std::uint8_t opcode) override;
    std::string SimDisassemble(std::uint16_t address, std::uint8_t opcode, std::uint8_t byte1,
                               std::uint8_t byte2) override;

    bool BoardHostMode() override;
    bool BoardRun(std::uint16_t entry) override;
    bool BoardContinue() override;
    bool BoardSingleStep() override;
    bool BoardNewBreakpoint(std::uint16_t address) override;
    bool BoardProgramReset() override;
    bool BoardHardReset() override;
    bool BoardPlaceBreakpoint(std::uint16_t address) override;

private:
    Breakpoints &breakpoints_;
};

}  // namespace plover51

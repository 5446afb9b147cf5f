/*
 * Gives a test a ready-made core: the test places program bytes and registers, steps the core,
 * then compares registers or the host's records. The host answers the core's questions from plain
 * fields that a test may set beforehand. Messages, sent bytes and port writes pile up in call
 * order and are not cleared between steps.
 */
#pragma once
// A core with its memory and a host that records what the core tells it.

#include "core51/core51.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace core51::testing {

struct RecordingHost : Host {
    std::optional<std::uint16_t> monitorBreak;
    int stackLimit = 256;
    std::vector<std::pair<MessageKind, std::string>> messages;
    std::vector<std::uint8_t> transmitted;
    std::vector<std::pair<int, std::uint8_t>> portWrites;

    bool IsMonitorBreakCall(std::uint16_t target) override { return monitorBreak && *monitorBreak == target; }
    int GetStackLimit() override { return stackLimit; }
    void ShowMessage(MessageKind kind, const std::string &text) override { messages.emplace_back(kind, text); }
    void SerialTransmitted(std::uint8_t byte) override { transmitted.push_back(byte); }
    void PortWritten(int port, std::uint8_t value) override { portWrites.emplace_back(port, value); }
};

struct TestChip {
    std::vector<std::uint8_t> code = std::vector<std::uint8_t>(kMemorySize);
    std::vector<std::uint8_t> xram = std::vector<std::uint8_t>(kMemorySize);
    std::vector<std::uint32_t> counts = std::vector<std::uint32_t>(kMemorySize);
    RecordingHost host;
    // Members are built in declaration order, so the vectors and the host must stay above the
    // core, which is handed their addresses.
    Core cpu{{code.data(), xram.data(), counts.data()}, host};

    void load(int address, std::initializer_list<int> bytes)
    {
        for (int b : bytes)
            code[(address++) & 0xFFFF] = static_cast<std::uint8_t>(b);
    }
    std::uint8_t &d(int address) { return cpu.state().direct[address]; }
    // Follows the current register bank: with base 8, r(2) reads direct[10].
    std::uint8_t r(int n) { return cpu.state().direct[cpu.state().registerBankBase + n]; }
    void step(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            cpu.ExecuteInstruction();
    }
};

}  // namespace core51::testing

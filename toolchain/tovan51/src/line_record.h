#pragma once
// One record per source line that produces something, in source order.

#include <array>
#include <cstdint>

namespace tovan51 {

enum RecordKind : std::uint8_t {
    KindNothing = 0,
    // 1 to 3: an instruction of that many bytes.
    KindData = 128,     // db / dw
    KindInclude = 129,  // a # control line
    KindLabelOnly = 130,
};

// Many thousands of these: no more fields than the writers need (pass 2
// keeps the texts of the lines it takes again on its own).
struct LineRecord {
    std::uint32_t file = 0;     // index of the source file it came from
    std::uint32_t line = 0;     // line number within that file
    std::uint16_t address = 0;  // code address of the line's first byte
    std::uint16_t errors = 0;   // ErrorBit set
    std::uint8_t kind = KindNothing;
    bool unresolved = false;
    std::array<std::uint8_t, 3> code{};  // instruction bytes (kinds 1 to 3)
    std::uint32_t dataOffset = 0;        // data bytes (kind 128) in the run's data pool
    std::uint32_t dataCount = 0;

    bool isInstruction() const { return kind >= 1 && kind <= 3; }
};

}  // namespace tovan51

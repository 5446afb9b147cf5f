// The display radix of every register and memory row of the simulator
// views, one code per byte, kept in RADIX.DAT beside the workspace.
#pragma once

#include "petrel/sim/radix_code.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace petrel {

class RadixBlock {
public:
    static constexpr std::size_t kSize = 680;
    // Where each group of rows starts.
    static constexpr std::size_t kDefaultRadix = 0;
    static constexpr std::size_t kRegisters = 1;  // A, B, R0-R7, SP, PC, DPTR
    static constexpr std::size_t kRegisterCount = 13;
    static constexpr std::size_t kIram = 31;  // by address 00H-FFH
    static constexpr std::size_t kControlRegisters = 287;
    static constexpr std::size_t kControlRegisterCount = 13;
    static constexpr std::size_t kDram = 415;   // by address 00H-FFH
    static constexpr std::size_t kPorts = 671;  // P0-P3
    static constexpr std::size_t kPortCount = 4;
    static constexpr const char *kFileName = "RADIX.DAT";

    // Every row on Default, the default radix Decimal.
    RadixBlock() { Reset(); }
    void Reset();

    std::uint8_t DefaultRadix() const { return bytes_[kDefaultRadix]; }
    void SetDefaultRadix(std::uint8_t code) { bytes_[kDefaultRadix] = code; }
    // One byte by its offset; outside the block reads 0 and writes nothing.
    std::uint8_t At(std::size_t offset) const { return offset < kSize ? bytes_[offset] : 0; }
    void Set(std::size_t offset, std::uint8_t code);

    // Up to kSize bytes of a file; a shorter file leaves the rest as it
    // is. A code above Binary counts as Default (the default radix itself
    // as Decimal).
    void Load(std::string_view bytes);
    std::string Save() const;

private:
    std::array<std::uint8_t, kSize> bytes_{};
};

// <folder>/RADIX.DAT into the block; a missing file changes nothing.
void LoadRadixFile(RadixBlock &block, const std::string &folder);
// False when the file could not be written; the old one then stays.
bool SaveRadixFile(const RadixBlock &block, const std::string &folder);

}  // namespace petrel

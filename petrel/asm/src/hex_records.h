// The Intel-hex file's records as the code comes: bytes gather in a
// pending record of up to 16, which is written when it is full, when the
// next byte does not follow on (after an ORG) and on a flush.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace petrel {

class HexRecords {
public:
    // Where the record lines go (each with its CR LF).
    using Sink = std::function<void(std::string_view)>;

    void Reset();
    void Add(std::uint16_t address, std::uint8_t byte, const Sink &sink);
    // Writes a pending record.
    void Flush(const Sink &sink);
    // The end record, once.
    void End(const Sink &sink);
    bool EndWritten() const { return endWritten_; }

private:
    std::uint16_t start_ = 0;
    std::size_t count_ = 0;
    std::uint8_t bytes_[16] = {};
    bool endWritten_ = false;
};

}  // namespace petrel

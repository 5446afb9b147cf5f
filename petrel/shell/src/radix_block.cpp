/*
 * Keeps one radix code per byte and moves the block to and from a file in a given folder. Codes
 * read from a file are checked in Load, while Set checks only the offset.
 */
#include "petrel/shell/radix_block.h"

#include "petrel/shell/shell_helpers.h"
#include "platform/files.h"

#include <algorithm>

namespace petrel {

void RadixBlock::Reset()
{
    bytes_.fill(RadixDefault);
    bytes_[kDefaultRadix] = RadixDecimal;
}

void RadixBlock::Set(std::size_t offset, std::uint8_t code)
{
    if (offset < kSize)
        bytes_[offset] = code;
}

void RadixBlock::Load(std::string_view bytes)
{
    // Shorter input leaves the remaining codes as they were; extra bytes are ignored.
    const std::size_t count = std::min(bytes.size(), kSize);
    for (std::size_t i = 0; i < count; ++i) {
        const auto code = static_cast<std::uint8_t>(bytes[i]);
        // An unknown code such as 7 becomes decimal in the default radix's own slot and "use the
        // default" elsewhere.
        const std::uint8_t fallback = i == kDefaultRadix ? RadixDecimal : RadixDefault;
        bytes_[i] = code <= RadixBinary ? code : fallback;
    }
}

std::string RadixBlock::Save() const { return std::string(bytes_.begin(), bytes_.end()); }

void LoadRadixFile(RadixBlock &block, const std::string &folder)
{
    const platform::FileRead file = platform::readFileHead(JoinPath(folder, RadixBlock::kFileName), RadixBlock::kSize);
    if (file.ok())
        block.Load(file.bytes);
}

bool SaveRadixFile(const RadixBlock &block, const std::string &folder)
{
    return platform::saveFile(JoinPath(folder, RadixBlock::kFileName), block.Save()) == platform::FileError::None;
}

}  // namespace petrel

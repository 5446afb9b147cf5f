#pragma once
// Intel-hex text into a 64 KB image: data records (with extended segment and
// linear addresses), end record; anything malformed is refused.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace drive {

// Stores the data into image (64 KB). Returns an empty string, or the
// reason the text was refused with its line number; the image may then hold
// the records before the bad one.
std::string loadIntelHex(std::string_view text, std::vector<std::uint8_t>& image);

}  // namespace drive

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dorsel {

bool isHexText(std::string_view text);
std::string upper(std::string_view text);
// Value of a text of hex digits (checked by the caller).
std::uint32_t hexValue(std::string_view text);
// Upper-case hex of value in exactly digits digits.
std::string hexText(std::uint32_t value, int digits);

}  // namespace dorsel

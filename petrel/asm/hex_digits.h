// Upper-case hexadecimal digits appended to a text, as the listing and the
// simulator views write them.
#pragma once

#include <string>

namespace petrel {

// One digit of the low four bits.
void AppendHexDigit(int value, std::string &buffer);
// Two digits of the low byte, after a blank when leadingBlank is set.
void AppendHexByte(int value, bool leadingBlank, std::string &buffer);

}  // namespace petrel

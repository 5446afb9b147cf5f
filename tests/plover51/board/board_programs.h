#pragma once
// Programs for the test board, in the absolute assembler's syntax.

#include <sstream>
#include <string>

namespace plover51::test {

// Echoes each character it receives, one higher.
inline constexpr const char *kEchoProgram = R"(
        org     0
        mov     scon,#50h
loop:   jnb     ri,loop
        clr     ri
        mov     a,sbuf
        inc     a
        mov     sbuf,a
wait:   jnb     ti,wait
        clr     ti
        sjmp    loop
)";

// The byte at address i of the counting program.
inline int countingByte(int i) { return (i * 7 + 1) & 0xFF; }

// size bytes of data from address 0, enough to make a download take steps.
inline std::string countingProgram(int size)
{
    std::ostringstream source;
    source << "        org 0\n";
    for (int i = 0; i < size; i += 16) {
        source << "        db ";
        for (int j = i; j < i + 16 && j < size; ++j)
            source << (j == i ? "" : ",") << countingByte(j);
        source << "\n";
    }
    return source.str();
}

}  // namespace plover51::test

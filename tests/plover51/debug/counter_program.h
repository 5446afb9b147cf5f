#pragma once
// The small program the breakpoint tests set their marks in.

namespace plover51::test {

// Lines 3, 4, 6 and 7 hold code at 0000H, 0002H, 0003H and 0004H; line 5 is
// a comment.
inline constexpr const char *CounterProgram = "; counter\n"
                                              "        org 0\n"
                                              "start:  mov r7,#0\n"
                                              "loop:   inc r7\n"
                                              "        ; nothing here\n"
                                              "        mov a,r7\n"
                                              "        sjmp loop\n";

}  // namespace plover51::test

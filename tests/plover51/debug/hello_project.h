#pragma once
// The two assembly modules the debugger's GUI tests build and debug.

namespace plover51::test {

// main.asm: the entry at 0000H; line 14 counts for ever.
const char *const MainModule = "; Says OK, then counts in 30H.\n"
                               "\tEXTRN\tCODE send\n"
                               "SP\tDATA\t81H\n"
                               "SCON\tDATA\t98H\n"
                               "P1\tDATA\t90H\n"
                               "\tCSEG\tAT\t0\n"
                               "start:\tMOV\tSP,#60H\n"
                               "\tMOV\tSCON,#50H\n"
                               "\tMOV\tA,#'O'\n"
                               "\tLCALL\tsend\n"
                               "\tMOV\tA,#'K'\n"
                               "\tLCALL\tsend\n"
                               "\tMOV\tP1,#5AH\n"
                               "count:\tINC\t30H\n"
                               "\tSJMP\tcount\n"
                               "\tEND\n";
// send.asm: the byte in A out of the serial port.
const char *const SendModule = "\tPUBLIC\tsend\n"
                               "SBUF\tDATA\t99H\n"
                               "TI\tBIT\t99H\n"
                               "S\tSEGMENT\tCODE\n"
                               "\tRSEG\tS\n"
                               "send:\tMOV\tSBUF,A\n"
                               "wait:\tJNB\tTI,wait\n"
                               "\tCLR\tTI\n"
                               "\tRET\n"
                               "\tEND\n";

}  // namespace plover51::test

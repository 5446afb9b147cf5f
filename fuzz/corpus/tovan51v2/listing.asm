; Golden listing: an include, relocatable code and data, a report.
#define COUNT 4
        EXTRN   CODE putc
        PUBLIC  main, table
prog    SEGMENT CODE
vars    SEGMENT DATA
flags   SEGMENT BIT

        RSEG    vars
buffer: DS      COUNT

        RSEG    flags
ready:  DBIT    1

#include "listing.inc"

        RSEG    prog
main:   MOV     R7,#COUNT
loop:   MOV     A,buffer
        LCALL   putc
        DJNZ    R7,loop
        SETB    ready
        RET
table:  DW      main, loop
        DB      "ok", 0
        END

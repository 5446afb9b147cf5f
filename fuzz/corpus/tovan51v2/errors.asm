; Golden error file: one error on a line, two on another, one in an include.
        CSEG    AT 100h
start:  MOV     A,@R2
        MOV     DPTR,#vars
#include "errors.inc"
        CJNE    @R2,#1,far
        ORG     200h
far:    NOP
vars    DATA    30h
        END

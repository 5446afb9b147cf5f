mov a,#1
#include "b.inc"
nop

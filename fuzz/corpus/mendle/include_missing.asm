mov a,#0
#include "nothere.inc"
ret

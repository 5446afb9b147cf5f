#include "part.inc"
#endif
mov a,#P

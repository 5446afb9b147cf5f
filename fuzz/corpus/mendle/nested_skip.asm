#define E 2
#ifdef NO
#ifdef NO
a
#else
b
#endif
#include "missing.inc"
#define D 1
#undefine E
#else
d
#endif
#ifndef NO
D E
#endif

#define A 1
#undefine A junk
A

#define B
#ifdef A
one
#elseif B
two
#else
three
#endif
#define A
#ifdef A
one
#elseif B
two
#else
three
#endif
#undefine A
#undefine B
#ifdef A
one
#elseif B
two
#else
three
#endif

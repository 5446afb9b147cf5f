#define X 1
#ifdef X
a
#endif
#ifdef X 
b
#endif 
c

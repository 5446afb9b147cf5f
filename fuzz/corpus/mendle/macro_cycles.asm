#define A B
#define B A
A
#define C x C
C
ok

#define N 1
#define N 2
#define N 3
N
#undefine N
#define N 4
N

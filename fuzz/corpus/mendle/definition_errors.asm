#define F(x)
#define G(x) 
#define H(a,a) a
H(5)
G(1)

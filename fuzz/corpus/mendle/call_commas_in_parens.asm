#define F(p,q) [p|q]
F(a(b,c))

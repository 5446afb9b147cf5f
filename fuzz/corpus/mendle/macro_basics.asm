#define X
X
#define S S
S
#define F(a,b) a+b
F(1,2)
F(1)
#define G(a) a
G( x )|G()|
#define ONE 1
G(ONE)
#define J1 a + b
#define J2 mov a , b
#define J3 x y
J1 J2 J3

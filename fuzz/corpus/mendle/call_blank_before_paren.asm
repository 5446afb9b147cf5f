#define F(a) <a>
F (x)
F
done

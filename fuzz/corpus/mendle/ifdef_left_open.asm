nop
#ifdef X
ret
#ifndef Y 
nop

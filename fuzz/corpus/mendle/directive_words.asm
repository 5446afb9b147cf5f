#ifdef
#else
#endif
#elsex
#undefine
#elseif A 

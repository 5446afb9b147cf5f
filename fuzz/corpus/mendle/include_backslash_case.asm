#include "sub\Defs.INC"
ret

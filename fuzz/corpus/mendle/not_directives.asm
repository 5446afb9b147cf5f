#IFDEF X
#  ifdef X
# define X 1
#pragma x
  #ifdef X
y
  #endif
#ifdefX

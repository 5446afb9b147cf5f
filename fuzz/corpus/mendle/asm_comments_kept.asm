; note
mov a,b ; trailing
  ; indented
x // y /* z */

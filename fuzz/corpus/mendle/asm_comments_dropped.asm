; note
mov a,b ; trailing
  ; indented
nop

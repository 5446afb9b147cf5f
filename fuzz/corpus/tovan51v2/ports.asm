; Writes P1 and P3, then counts in 40H for ever.
        .org 0
        mov   p1,#55h          ; 0000
        mov   p3,#0AAh         ; 0003
        mov   40h,#0           ; 0006
count:  inc   40h              ; 0009
        sjmp  count            ; 000B

; Timer 0 overflows often; its interrupt routine counts in 50H.
        .org 0
        ljmp  main             ; 0000
        .org 0Bh
        inc   50h              ; 000B
        reti                   ; 000D
        .org 40h
main:   mov   tmod,#02h        ; 0040  mode 2, auto reload
        mov   th0,#0FEh        ; 0043
        mov   tl0,#0FEh        ; 0046
        mov   ie,#82h          ; 0049
        setb  tr0              ; 004C
loop:   inc   51h              ; 004E
        lcall twice            ; 0050
        inc   51h              ; 0053
        sjmp  loop             ; 0055
twice:  inc   52h              ; 0057
        inc   52h              ; 0059
        ret                    ; 005B

; Calls two levels deep, for stepping, stepping over and out, breakpoints.
        .org 0
start:  mov   sp,#60h          ; 0000
        mov   a,#12h           ; 0003
        lcall twice            ; 0005
        inc   a                ; 0008
        lcall outer            ; 0009
        mov   30h,a            ; 000C
done:   sjmp  done             ; 000E

        .org 20h
twice:  add   a,acc            ; 0020
        ret                    ; 0022

        .org 30h
outer:  push  b                ; 0030
        lcall twice            ; 0032
        pop   b                ; 0035
        ret                    ; 0037

; Every error bit at least once.
start:  nop
START:  nop
1bad:   nop
1bad:   nop
        nop     a
        mov     a
        xch     a,#1
        push    1,2
        sjmp    far
        frob    a
        ljmp    nowhere
        org     200h
far:    nop

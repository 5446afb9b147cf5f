; Polls RI, keeps the byte in 30H, counts bytes in 31H and sends it back.
        .org 0
        mov   31h,#0
        mov   scon,#50h
poll:   jnb   ri,poll
        mov   a,sbuf
        clr   ri
        mov   30h,a
        inc   31h
        mov   sbuf,a
wait:   jnb   ti,wait
        clr   ti
        sjmp  poll

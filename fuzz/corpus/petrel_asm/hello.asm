; Sends "Hello" through SBUF, waiting for TI after each byte.
        .org 0
        mov   scon,#50h
        mov   dptr,#text
next:   clr   a
        movc  a,@a+dptr
        jz    done
        mov   sbuf,a
wait:   jnb   ti,wait
        clr   ti
        inc   dptr
        sjmp  next
done:   sjmp  done
text:   .db   "Hello", 0

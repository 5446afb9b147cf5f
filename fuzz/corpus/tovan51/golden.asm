; Golden program: code, data, an include and an org break.
#include golden.inc

        org     0
reset:  ljmp    main

        org     0Bh             ; timer 0 vector
        reti

        org     30h
main:   mov     sp,#stack
        mov     dptr,#message
loop:   clr     a
        movc    a,@a+dptr
        jz      done
        acall   putc
        inc     dptr
        sjmp    loop
done:   sjmp    done

putc:   jnb     ti,putc
        clr     ti
        mov     sbuf,a
        ret

message: db     "Hello 8051",0dh,0ah,0
table:  dw      main,putc,0BEEFh

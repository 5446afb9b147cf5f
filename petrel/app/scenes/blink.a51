; Blinks the LED on P1.0 about twice a second at 12 MHz.
LED     BIT     P1.0
COUNT   EQU     250

        ORG     0
START:  MOV     SP,#2FH
LOOP:   CPL     LED
        MOV     R7,#4
WAIT:   ACALL   DELAY
        DJNZ    R7,WAIT
        SJMP    LOOP

; About 125 ms: R6 times R5 times two cycles.
DELAY:  MOV     R6,#COUNT
OUTER:  MOV     R5,#COUNT
INNER:  DJNZ    R5,INNER
        DJNZ    R6,OUTER
        RET

        END

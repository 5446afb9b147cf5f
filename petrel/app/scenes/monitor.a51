; Counts to ten in R7 and in the RAM at 30H, then stops at BREAK, where the
; board's monitor reports the registers and the RAM.
COUNT   EQU     30H

        ORG     0
START:  MOV     SP,#2FH
        MOV     R7,#0
        MOV     COUNT,#0
LOOP:   INC     R7
        INC     COUNT
        MOV     A,R7
        CJNE    A,#10,LOOP
        MOV     DPTR,#1234H
        BREAK
        SJMP    START

        ORG     100H
break:  RET                     ; the monitor takes this call

        END

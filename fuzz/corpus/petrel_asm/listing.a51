; The listing's layout, page by page
%TITLE "Golden listing"
%SUBTTL "From the second page on"
COUNT   EQU 3
FLAG    BIT 20H.1
BUFFER  DS 8
        ORG 100H
START:  MOV A,#COUNT
        SETB FLAG
        MOV R0,#BUFFER

LOOP:   DJNZ R0,LOOP
        LJMP NEXT
        LCALL COUNT
        MOV DPTR,#START
        DB 1,2,3,4,5,6,7
        DB 'Hi',0
        DW 1234H,START
        INCLUDE listing.inc
        MOV A,#NOWHERE
        MOV R1,300
        CLR NOBIT
        IF 0
        NOP
        ENDIF
START:  NOP
        EQU 7
        PAGE
        BOGUS
NEXT:   RET
break:  RETI
        BREAK
        END

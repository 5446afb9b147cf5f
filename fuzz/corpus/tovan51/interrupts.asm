; Interrupt entry and return: the polling order, priorities and nesting,
; one instruction after RETI, edge-triggered INT0 from the port and the
; serial flags. (s51 enters at once after a write of IE or IP, the chip one
; instruction later, so no request waits on such a write here.)
	.org 0
	ljmp start
	.org 03h
	inc 30h
	ljmp isr0
	.org 0bh
	inc 31h
	reti
	.org 13h
	inc 32h
	reti
	.org 1bh
	inc 33h
	reti
	.org 23h
	inc 34h
	clr ti
	clr ri
	reti
	.org 2bh
	inc 35h
	clr tf2
	clr exf2
	reti
	.org 80h
isr0:	mov a,41h		; 41h = 1: raise TF2, then TI
	jz isr0a
	setb tf2
	setb ti
isr0a:	mov a,40h		; 40h = 1: raise TF1
	jz isr0b
	setb tf1
	nop
	nop
isr0b:	nop
	reti
	.org 100h
start:
	mov tcon,#05h		; INT0, INT1 edge-triggered
	mov ie,#0bfh		; EA and all six sources
	nop
; four requests at once, taken in polling order; the INT0 routine raises
; TF2 and TI, which follow in polling order after the rest
	mov 41h,#1
	mov tcon,#0afh
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	mov 41h,#0
; priority: a high TF1 preempts the low INT0 routine
	mov ip,#08h
	mov 40h,#1
	setb ie0
	nop
	nop
	nop
	nop
; a low TF1 waits for the end of the high INT0 routine
	mov ip,#01h
	setb ie0
	nop
	nop
	nop
	nop
	mov 40h,#0
	mov ip,#0
; INT0 from a falling edge of P3.2 written by the program
	anl p3,#0fbh
	nop
	nop
	orl p3,#04h
	nop
	nop
; serial receive flag
	setb ri
	nop
	nop
done:	sjmp done

; Timers 0, 1 and 2 without interrupts. Each timer starts and stops with
; instructions of equal length, so its count at the stop is the same however
; a simulator spreads an instruction's cycles. (s51 counts cycles in timer 2's
; counter mode and takes the T2EX edge at its own moment, so capture and the
; T2EX reload are left to the unit tests.)
	.org 0
	ljmp start
	.org 100h
start:
	mov tcon,#05h		; IT0, IT1: edge mode, so pin changes only latch
; timer 0 mode 1 runs through its overflow; timer 1 mode 2 reloads meanwhile
	mov tmod,#21h
	mov th0,#0ffh
	mov tl0,#0f0h
	mov th1,#0f0h
	mov tl1,#0f0h
	setb tr0
	setb tr1
	mov r7,#12
w1:	djnz r7,w1
	clr tr0
	clr tr1
	clr tf0
	clr tf1
; timer 0 mode 0: five bits of TL0 carry into TH0
	mov tmod,#20h
	mov th0,#0ffh
	mov tl0,#1ch
	setb tr0
	mov r7,#4
w2:	djnz r7,w2
	clr tr0
	clr tf0
; timer 0 mode 3: TL0 on TR0, TH0 on TR1 owning TF1; timer 1 counts without it
	mov tmod,#23h
	mov tl0,#0f8h
	mov th0,#0f0h
	mov tl1,#0
	mov th1,#0
	setb tr0
	setb tr1
	mov r7,#12
w3:	djnz r7,w3
	clr tr1
	clr tr0
	mov tmod,#21h
	clr tf0
	clr tf1
; timer 0 gated by P3.2: counts only while the pin is high
	mov tmod,#29h
	mov th0,#0
	mov tl0,#0
	anl p3,#0fbh
	setb tr0
	nop
	nop
	clr tr0
	orl p3,#04h
	clr ie0
; timer 2 reloads from RCAP2 on overflow, twice
	mov rcap2h,#0ffh
	mov rcap2l,#0f0h
	mov th2,#0ffh
	mov tl2,#0fch
	mov t2con,#04h
	mov r7,#14
w5:	djnz r7,w5
	mov t2con,#0
done:	sjmp done

#pragma once
// Vireo8031: the simulated 8051 that the main IDE debugs on while no board
// is the target.
//
// One chip per process, made by VIREO8031_Create. Every call returns at
// once. Runs and steps go on the library's own worker thread; each run or
// step command is answered later by exactly one stop report, posted to the
// registered window with the program counter in the low 16 bits of wParam.
// A run or step given while another is still going takes its place (the
// replaced one posts nothing); a new run or step, Reset and UnInit also
// withdraw a report already posted that the window has not handled yet. The
// memory and breakpoint calls may be made while a run goes on; they wait at
// most for a short slice of the run. Every call may come from any thread. No
// exception leaves a call: one that meets one does nothing (or gives 0).
//
// Serial output and port writes of the program reach the same window as the
// I/O message with wParam VIREO8031_IO_BATCH and a vireo8031::IoBatch as its
// payload, which the window takes (io_batch.h): one message waits at most,
// however fast the program writes. The window also accepts the single
// notices: wParam 1 with a byte in lParam, or wParam 16 + n with the new
// value of port Pn in lParam.

#include "interfaces/vireo8031/io_batch.h"
#include "platform/messages.h"

#ifdef VIREO8031_BUILDING
#define VIREO8031_API __attribute__((visibility("default")))
#else
#define VIREO8031_API
#endif

#define VIREO8031_IO_BATCH 0   // WM_SIM_IO wParam: the payload holds what came
#define VIREO8031_IO_SERIAL 1  // WM_SIM_IO wParam: a byte the program sent
#define VIREO8031_IO_PORT0 16  // WM_SIM_IO wParam: 16 to 19 for P0 to P3

// Results of VIREO8031_ReadHexFile.
#define VIREO8031_HEX_LOADED 0
#define VIREO8031_HEX_UNREADABLE 1  // missing, unreadable or too large a file
#define VIREO8031_HEX_MALFORMED 2   // not a record: no ':', bad digits, bad count
#define VIREO8031_HEX_BAD_CHECKSUM 3
#define VIREO8031_HEX_BAD_RECORD_TYPE 4
#define VIREO8031_HEX_PAST_END 5       // data beyond FFFFH
#define VIREO8031_HEX_NO_END_RECORD 6  // the file stops before its end record

extern "C" {

// Makes the chip (once; a second call keeps it): 1. Destroy ends any run
// and frees it; every other call does nothing (or gives 0) without a chip.
VIREO8031_API int VIREO8031_Create(void);
VIREO8031_API void VIREO8031_Destroy(void);

// The window and the message numbers of the stop report and of the I/O
// notices (1313 and 1314 in the IDE). Window 0: nothing is posted.
VIREO8031_API void VIREO8031_RegisterNotify(platform::WindowHandle window, unsigned int stoppedMessage,
                                            unsigned int ioMessage);

// On while the simulator is the target: only then do runs, steps and typed
// characters reach the chip. Init gives 1 (0 without a chip). UnInit ends a
// run without a report.
VIREO8031_API int VIREO8031_Init(void);
VIREO8031_API void VIREO8031_UnInit(void);

// Loads an Intel-hex file as the whole code memory (bytes the file does not
// give become 0): VIREO8031_HEX_LOADED, or a reason, and then the code
// memory stays as it was.
VIREO8031_API int VIREO8031_ReadHexFile(const char *path);

// flag 0: the program counter is set. flag 1: set, and a stop report
// follows (the first step of a session shows the entry).
VIREO8031_API void VIREO8031_SetPC(unsigned int address, int flag);

// One instruction (or interrupt entry).
VIREO8031_API void VIREO8031_StepInto(void);
// As StepInto, but a called routine, or an interrupt taken meanwhile, runs
// until it has returned; a breakpoint inside stops it there.
VIREO8031_API void VIREO8031_StepOver(void);
// Runs until the current routine returns to its caller (or a breakpoint).
VIREO8031_API void VIREO8031_StepOut(void);
// Run until the program counter lands on a breakpoint.
VIREO8031_API void VIREO8031_RunToBreakpoint(void);
// Run until Stop, passing every breakpoint.
VIREO8031_API void VIREO8031_RunSkipBreakpoints(void);
// Run until the program counter reaches the address (or a breakpoint),
// after at least one instruction: from the address itself, the run stops
// when the program comes back to it.
VIREO8031_API void VIREO8031_RunToAddress(unsigned int address);
// Halts a run before the chip takes another step; its report follows a
// moment later unless Reset comes first. Nothing happens without a run.
VIREO8031_API void VIREO8031_Stop(void);
// Ends any run without a report, drops typed characters not yet received,
// and resets the chip (ports that change are posted).
VIREO8031_API void VIREO8031_Reset(void);

// Breakpoints at code addresses 0 to FFFFH; other addresses are ignored.
VIREO8031_API void VIREO8031_AddBP(unsigned int address);
VIREO8031_API void VIREO8031_ClearBP(unsigned int address);
VIREO8031_API void VIREO8031_ClearAllBP(void);
// Nonzero: now set; 0: now removed.
VIREO8031_API int VIREO8031_ToggleBP(unsigned int address);

// Code and external data 0 to FFFFH; internal data 0 to FFH (80H-FFH the
// upper RAM reached indirectly); SFRs 80H to FFH. Reads out of range give 0,
// writes out of range are ignored.
VIREO8031_API unsigned char VIREO8031_GetCodeMem(unsigned int address);
VIREO8031_API unsigned char VIREO8031_GetXDataMem(unsigned int address);
VIREO8031_API unsigned char VIREO8031_GetIDataMem(unsigned int address);
VIREO8031_API unsigned char VIREO8031_GetSFR(unsigned int address);
VIREO8031_API void VIREO8031_PutCodeMem(unsigned int address, unsigned char value);
VIREO8031_API void VIREO8031_PutXDataMem(unsigned int address, unsigned char value);
VIREO8031_API void VIREO8031_PutIDataMem(unsigned int address, unsigned char value);
// With the chip's side effects (a port write is posted, SBUF starts
// sending); storing the value an SFR already holds does nothing, so a whole
// page written back changes only what was edited.
VIREO8031_API void VIREO8031_PutSFR(unsigned int address, unsigned char value);

// Length in bytes (1 to 3) of the instruction with this opcode.
VIREO8031_API int VIREO8031_getInsSize(unsigned char opcode);
// The instruction text, e.g. "MOV A,#12H", "LCALL 0123H", "SJMP 0040H";
// relative and 11-bit targets are worked out from the address. Written
// NUL-terminated into text (size characters; the IDE passes 128).
VIREO8031_API void VIREO8031_DisassembleInst(unsigned int address, unsigned char opcode, unsigned char byte1,
                                             unsigned char byte2, char *text, unsigned int size);

// A character (0-255, or a signed char) for the serial receiver. It waits
// in line while the receiver is off or still holds a byte.
VIREO8031_API void VIREO8031_TtyChar(int character);

}  // extern "C"

#pragma once
// Dorsel: the Intel-hex list and the listing list of the toolchain.
//
// One hex list and one listing list exist at a time: create, insert, save,
// delete. They belong to whichever tool is running: the calls come from one
// thread at a time. Results are 0 or the negative codes of toolchain/common
// error_codes.h (-2001 memory, -2002 no file name, -2012 range table full,
// -2013 overlap, -2014 bad address, -2015 bad data, -2016 file not created).
//
// A save writes the file whole or not at all (platform/files.h): it gives
// -2016 when the file cannot be made or written, with errno telling why, and
// then an older file of that name stays as it was.

#include "toolchain/common/suite_string.h"

#ifdef DORSEL_BUILDING
#define DORSEL_API __attribute__((visibility("default")))
#else
#define DORSEL_API
#endif

using toolchain::String;

DORSEL_API int HEXLIST_Create(void);
DORSEL_API int HEXLIST_Insert(char *address, char *data);
DORSEL_API int HEXLIST_Insert(String *address, String *data);
DORSEL_API int HEXLIST_Save(char *fileName, int recordLength);
DORSEL_API void HEXLIST_Delete(void);

DORSEL_API int LSTLIST_Create(void);
DORSEL_API int LSTLIST_Insert(int *firstNumber, int *secondNumber, int *address, char *object, char *source,
                              char *heading);
DORSEL_API int LSTLIST_Insert(int *firstNumber, int *secondNumber, int *address, String *object, String *source,
                              String *heading);
DORSEL_API int LSTLIST_Insert(int *firstNumber, int *secondNumber, int *address, String &object, String &source,
                              String &heading);
DORSEL_API int LSTLIST_InsertMap(int *firstNumber, int *address);
DORSEL_API int LSTLIST_Save(char *fileName, int width);
DORSEL_API int LSTLIST_SaveMap(char *fileName);
// output: the address of a function void(const char *) that receives the
// listing text piece by piece.
DORSEL_API int LSTLIST_PrintScreen(unsigned long output, int width);
DORSEL_API void LSTLIST_Delete(void);

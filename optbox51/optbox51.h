#pragma once
// The option dialogs and default option strings of the assembler with its
// link step (Tovan51v1) and of the C compiler (Fenn51v1).
//
// Option strings are PropertyStrings (interfaces/optboxutil): at most 4095
// characters. Their include folders default to the installation's Include
// folder, ending in '/'. Files are written with CR LF line ends and replace
// the old file only once complete; they are read with any line ends.
//
// Results: nonzero for success. The dialogs give 1 after OK (the new text
// written back), -1 after Cancel, and 0 when there is nothing to edit, a
// file cannot be read or written, the text does not fit where it must go,
// or there is no QApplication.

#include "optbox51/export.h"

#include <cstddef>
#include <string>

class QWidget;

// With a path, the file gets the default text; with dst, dst does (a buffer
// too small for it is left alone and gives 0). Neither given: 0.
OPTBOX51_API int GetDefaultTovan51v1Properties(const char *path, char *dst, std::size_t size);
OPTBOX51_API int GetDefaultTovan51v1Properties(const char *path, std::string *dst);
OPTBOX51_API int GetDefaultFenn51v1Properties(const char *path, char *dst, std::size_t size);
OPTBOX51_API int GetDefaultFenn51v1Properties(const char *path, std::string *dst);

// The caption of the tool's sheet from now on ("Assembly Options" and
// "Compile Options" until set). Null gives 0.
OPTBOX51_API int SetTovan51v1PropertiesDlgTitle(const char *title);
OPTBOX51_API int SetFenn51v1PropertiesDlgTitle(const char *title);

// Runs the tool's sheet, modal to parent, on the option string in the file
// at path, or, without a path, on the text, which receives the result. An
// empty string opens on the default text. A file of more than 4095
// characters is refused.
OPTBOX51_API int DlgSetTovan51v1Properties(QWidget *parent, const char *path, char *text, std::size_t size);
OPTBOX51_API int DlgSetTovan51v1Properties(QWidget *parent, const char *path, std::string *text);
OPTBOX51_API int DlgSetFenn51v1Properties(QWidget *parent, const char *path, char *text, std::size_t size);
OPTBOX51_API int DlgSetFenn51v1Properties(QWidget *parent, const char *path, std::string *text);

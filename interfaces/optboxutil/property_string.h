#pragma once
// Access to the keys of an option string (PropertyString), without Qt.
//
// One line per key: the key, blanks, its type (int, hex or str), blanks and
// the value; hex values with 0x or a bare 0, str values in double quotes.
// Lines end in LF; CR LF and a lone CR are read too, and a changed line keeps
// its own end. Keys are found by their whole name, without regard to case;
// the first line of a key counts. A missing key is added as a new last line.
// All functions give nonzero on success and 0 otherwise.

#include "interfaces/optboxutil/export.h"

#include <cstddef>
#include <string>
#include <string_view>

// Every reader copies an option string into a 4096-byte buffer.
inline constexpr std::size_t MaxPropertyStringLength = 4095;

// On std::string texts (the library's own form).
// Getters: the value when the key's line exists and has the asked type.
OPTBOXUTIL_API int _GetIntProperty(std::string_view text, std::string_view key, int *value);
OPTBOXUTIL_API int _GetHexProperty(std::string_view text, std::string_view key, int *value);
// The value without its quotes.
OPTBOXUTIL_API int _GetStrProperty(std::string_view text, std::string_view key, std::string *value);
// Setters: replace the key's line or add it. A line that already holds the
// value stays as written. Refused, text unchanged: a key that is empty or
// holds a blank or quote, a str value holding a double quote or a line
// break (it would add lines), a result longer than MaxPropertyStringLength.
OPTBOXUTIL_API int _ModifyIntProperty(std::string &text, std::string_view key, int value);
// Written as 0x with capital digits, or 0; negative values as their 32 bits.
OPTBOXUTIL_API int _ModifyHexProperty(std::string &text, std::string_view key, int value);
OPTBOXUTIL_API int _ModifyStrProperty(std::string &text, std::string_view key, std::string_view value);

// On NUL-terminated texts in caller buffers (the IDE's form). A null
// argument gives 0. Buffers come with their size: a value or text that
// would not fit is refused, the buffer unchanged.
OPTBOXUTIL_API int GetIntProperty(const char *text, const char *key, int *value);
OPTBOXUTIL_API int GetHexProperty(const char *text, const char *key, int *value);
OPTBOXUTIL_API int GetStrProperty(const char *text, const char *key, char *value, std::size_t size);
OPTBOXUTIL_API int ModifyIntProperty(char *text, std::size_t size, const char *key, int value);
OPTBOXUTIL_API int ModifyStrProperty(char *text, std::size_t size, const char *key, const char *value);

// A hexadecimal number, with or without 0x, blanks around it allowed, of at
// most 32 bits (which give negative ints from 0x80000000 on).
OPTBOXUTIL_API int HexStrToInt(const char *text, int *value);

// Nonzero when the folder exists ('\' taken as a separator).
OPTBOXUTIL_API int DirectoryExists(const char *path);

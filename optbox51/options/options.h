#pragma once
// The values the option sheets edit, taken out of an option string and
// written back into it, and the checks of their fields. No Qt.
//
//   optbox51::AsmOptions a = optbox51::readAsmOptions(text, includeFolder);
//   a.code, a.xdata, a.data, a.idata, a.bit   // the project's memory map
//   optbox51::DefaultMemoryMap                // the map when none is given

#include <array>
#include <string>
#include <string_view>

namespace optbox51 {

// The start addresses a project links at when its options name none, in the
// linker's order: CODE, XDATA, DATA, IDATA, BIT.
inline constexpr std::array<int, 5> DefaultMemoryMap = {0x100, 0x7000, 0x20, 0x80, 0};

// Processor: the sheets offer 8051, 8052 and 80515 (items 0, 1, 2). Other
// values that the absolute assembler tells apart (32, 320, 535, 537) show
// as item 0 and are kept as long as the user leaves the combo alone; any
// other value reads as 51.
int processorFromText(std::string_view text);
int processorItem(int processor);
// item: the one the user chose, -1 when the combo was left alone.
int processorAfterSelection(int processor, int item);

// The assembler with its link step.
struct AsmOptions {
    int processor = 51;
    int listFile = 0;
    int symbolList = 0;
    std::string includeFolder;
    int code = DefaultMemoryMap[0];
    int xdata = DefaultMemoryMap[1];
    int data = DefaultMemoryMap[2];
    int idata = DefaultMemoryMap[3];
    int bit = DefaultMemoryMap[4];
    int entry = 0;
    int debugInfo = 0;
};

// Missing keys keep the defaults above; a missing include folder gives
// initialFolder.
AsmOptions readAsmOptions(std::string_view text, const std::string &initialFolder);
// Every key, changed or not. False when the text cannot take them all.
bool writeAsmOptions(const AsmOptions &options, std::string &text);

// The C compiler.
constexpr int DefaultStackBase = 0x4000;

struct COptions {
    int processor = 51;
    int srcFile = 0;
    std::string includeFolder;
    int useXdata = 1;
    int stackBase = DefaultStackBase;
};

COptions readCOptions(std::string_view text);
bool writeCOptions(const COptions &options, std::string &text);

// Whether the text's value of the key differs (a missing key differs).
bool intDiffers(std::string_view text, const char *key, int value);
bool hexDiffers(std::string_view text, const char *key, int value);
bool strDiffersIgnoringCase(std::string_view text, const char *key, const std::string &value);

// An include folder must exist; a double quote or a line break in its name
// would break the option string's lines.
bool validIncludeFolder(const std::string &folder);

// A hexadecimal field: its first 255 characters, with or without 0x.
bool readHexField(std::string_view text, int *value);
enum class FieldCheck { Valid, NotANumber, OutOfRange };
FieldCheck checkHexField(std::string_view text, int low, int high, int *value);

}  // namespace optbox51

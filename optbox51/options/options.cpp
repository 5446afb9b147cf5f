/*
 * Carries values between option strings and the plain structs that the sheets edit, and compares
 * or checks single values for the pages. Reading starts from the struct's defaults and replaces
 * what the text names; writing sets the keys one after the other in the given string. The
 * processor gets special handling, so that a value the combo cannot show survives an edit.
 */
#include "optbox51/options/options.h"

#include "interfaces/optboxutil/property_string.h"

#include <strings.h>

namespace optbox51 {

namespace {

// Indexed by combo item, so the order must agree with processorItem().
constexpr int ProcessorItems[] = {51, 52, 515};

bool isKeptProcessor(int processor)
{
    switch (processor) {
    case 51:
    case 52:
    case 515:
    case 32:
    case 320:
    case 535:
    case 537: return true;
    default: return false;
    }
}

// The result is dropped on purpose: a missing key leaves the default already in value.
void getInt(std::string_view text, const char *key, int &value) { _GetIntProperty(text, key, &value); }

void getHex(std::string_view text, const char *key, int &value) { _GetHexProperty(text, key, &value); }

}  // namespace

int processorFromText(std::string_view text)
{
    int processor = 51;
    // A number outside the kept list is treated like a missing key: 99 gives 51, while 320 stays
    // 320.
    if (_GetIntProperty(text, "Processor", &processor) && isKeptProcessor(processor))
        return processor;
    return 51;
}

int processorItem(int processor) { return processor == 52 ? 1 : processor == 515 ? 2 : 0; }

// Processor 320 shows as item 0. With item -1 it stays 320; if the user picks item 0 it becomes
// 51.
int processorAfterSelection(int processor, int item)
{
    if (item < 0 || item > 2)
        return processor;
    return ProcessorItems[item];
}

AsmOptions readAsmOptions(std::string_view text, const std::string &initialFolder)
{
    AsmOptions options;
    options.processor = processorFromText(text);
    getInt(text, "GenerateListFile", options.listFile);
    getInt(text, "GenerateSymbolList", options.symbolList);
    // A key that is present with an empty value keeps the empty folder; initialFolder stands in
    // for a missing key.
    if (!_GetStrProperty(text, "AsmIncludeDirectory", &options.includeFolder))
        options.includeFolder = initialFolder;
    getHex(text, "Code", options.code);
    getHex(text, "Xdata", options.xdata);
    getHex(text, "Data", options.data);
    getHex(text, "Idata", options.idata);
    getHex(text, "Bit", options.bit);
    getHex(text, "Entry", options.entry);
    getInt(text, "GenerateDebugInfo", options.debugInfo);
    return options;
}

bool writeAsmOptions(const AsmOptions &options, std::string &text)
{
    // The chain stops at the first key that fails, and the keys before it are already changed in
    // text, so after false the caller should not use text as a complete result.
    return _ModifyIntProperty(text, "Processor", options.processor) &&
        _ModifyIntProperty(text, "GenerateListFile", options.listFile) &&
        _ModifyIntProperty(text, "GenerateSymbolList", options.symbolList) &&
        _ModifyStrProperty(text, "AsmIncludeDirectory", options.includeFolder) &&
        _ModifyHexProperty(text, "Code", options.code) && _ModifyHexProperty(text, "Xdata", options.xdata) &&
        _ModifyHexProperty(text, "Data", options.data) && _ModifyHexProperty(text, "Idata", options.idata) &&
        _ModifyHexProperty(text, "Bit", options.bit) && _ModifyHexProperty(text, "Entry", options.entry) &&
        _ModifyIntProperty(text, "GenerateDebugInfo", options.debugInfo);
}

COptions readCOptions(std::string_view text)
{
    COptions options;
    options.processor = processorFromText(text);
    getInt(text, "GenerateSrcFile", options.srcFile);
    // Unlike the assembler's reader, this one has no folder to fall back on: a missing key leaves
    // includeFolder empty.
    _GetStrProperty(text, "CIncludeDirectory", &options.includeFolder);
    getInt(text, "UseXDATA", options.useXdata);
    getInt(text, "StackBase", options.stackBase);
    return options;
}

bool writeCOptions(const COptions &options, std::string &text)
{
    return _ModifyIntProperty(text, "Processor", options.processor) &&
        _ModifyIntProperty(text, "GenerateSrcFile", options.srcFile) &&
        _ModifyStrProperty(text, "CIncludeDirectory", options.includeFolder) &&
        _ModifyIntProperty(text, "UseXDATA", options.useXdata) &&
        _ModifyIntProperty(text, "StackBase", options.stackBase);
}

bool intDiffers(std::string_view text, const char *key, int value)
{
    int written = 0;
    // The lookup's result has to be tested as well, or a missing key would seem equal to a value
    // of 0.
    return !_GetIntProperty(text, key, &written) || written != value;
}

bool hexDiffers(std::string_view text, const char *key, int value)
{
    int written = 0;
    return !_GetHexProperty(text, key, &written) || written != value;
}

bool strDiffersIgnoringCase(std::string_view text, const char *key, const std::string &value)
{
    std::string written;
    // Case is ignored, so a folder retyped in other capitals does not count as a change.
    return !_GetStrProperty(text, key, &written) || written.size() != value.size() ||
        strcasecmp(written.c_str(), value.c_str()) != 0;
}

bool validIncludeFolder(const std::string &folder)
{
    return folder.find_first_of("\"\r\n") == std::string::npos && DirectoryExists(folder.c_str());
}

bool readHexField(std::string_view text, int *value)
{
    // The copy also supplies the terminating zero that HexStrToInt needs and a string_view need
    // not have.
    std::string first(text.substr(0, 255));
    return HexStrToInt(first.c_str(), value);
}

// Both limits are inclusive, and *value is written on Valid alone. With high 0xFF, "FF" gives 255,
// while "1FF" gives OutOfRange and leaves *value as it was.
FieldCheck checkHexField(std::string_view text, int low, int high, int *value)
{
    int number = 0;
    if (!readHexField(text, &number))
        return FieldCheck::NotANumber;
    if (number < low || number > high)
        return FieldCheck::OutOfRange;
    *value = number;
    return FieldCheck::Valid;
}

}  // namespace optbox51

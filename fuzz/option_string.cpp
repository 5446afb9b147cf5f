// Option strings. The input is an option string, a NUL, a key, a NUL and a
// value. The option sheets' values read from the string must read back the
// same once written; a key set to a value must give that value back; the
// C forms on a caller's buffer never write past it.

#include "interfaces/optboxutil/property_string.h"
#include "optbox51/options/options.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

bool sameAsm(const optbox51::AsmOptions &a, const optbox51::AsmOptions &b)
{
    return a.processor == b.processor && a.listFile == b.listFile && a.symbolList == b.symbolList &&
        a.includeFolder == b.includeFolder && a.code == b.code && a.xdata == b.xdata && a.data == b.data &&
        a.idata == b.idata && a.bit == b.bit && a.entry == b.entry && a.debugInfo == b.debugInfo;
}

bool sameC(const optbox51::COptions &a, const optbox51::COptions &b)
{
    return a.processor == b.processor && a.srcFile == b.srcFile && a.includeFolder == b.includeFolder &&
        a.useXdata == b.useXdata && a.stackBase == b.stackBase;
}

void sheets(const std::string &text)
{
    const optbox51::AsmOptions asmOptions = optbox51::readAsmOptions(text, "/include/");
    std::string written = text;
    if (optbox51::writeAsmOptions(asmOptions, written) && !sameAsm(optbox51::readAsmOptions(written, ""), asmOptions))
        std::abort();
    const optbox51::COptions cOptions = optbox51::readCOptions(text);
    written = text;
    if (optbox51::writeCOptions(cOptions, written) && !sameC(optbox51::readCOptions(written), cOptions))
        std::abort();
}

void keys(const std::string &text, const std::string &key, const std::string &value)
{
    int number = 0;
    HexStrToInt(value.c_str(), &number);
    for (int hex = 0; hex < 2; ++hex) {
        std::string changed = text;
        int back = 0;
        const int set = hex ? _ModifyHexProperty(changed, key, number) : _ModifyIntProperty(changed, key, number);
        const int got = hex ? _GetHexProperty(changed, key, &back) : _GetIntProperty(changed, key, &back);
        if (set && (!got || back != number))
            std::abort();
    }
    std::string changed = text;
    std::string back;
    if (_ModifyStrProperty(changed, key, value) && (!_GetStrProperty(changed, key, &back) || back != value))
        std::abort();

    // The C forms: a buffer just large enough for the text.
    const std::size_t size = text.size() + 1 + (value.size() + key.size()) % 64;
    char *buffer = new char[size];
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    char got[64];
    if (ModifyStrProperty(buffer, size, key.c_str(), value.c_str()) &&
        (!GetStrProperty(buffer, key.c_str(), got, sizeof got) && value.size() < sizeof got))
        std::abort();
    ModifyIntProperty(buffer, size, key.c_str(), number);
    GetIntProperty(buffer, key.c_str(), &number);
    GetHexProperty(buffer, key.c_str(), &number);
    delete[] buffer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const std::size_t keyAt = std::min(input.find('\0'), input.size());
    const std::size_t valueAt = std::min(input.find('\0', keyAt + 1), input.size());
    const std::string text(input.substr(0, keyAt));
    const std::string key(input.substr(std::min(keyAt + 1, input.size()), valueAt - std::min(keyAt + 1, valueAt)));
    const std::string value(input.substr(std::min(valueAt + 1, input.size())));
    sheets(text);
    keys(text, key, std::string(value.c_str()));  // the C forms end at a NUL
    return 0;
}

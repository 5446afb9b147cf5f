// A whole link of in-memory modules: the input is the link list's files
// (object files and libraries, each of which may hold many modules),
// separated by "FILE"; its first byte chooses the settings (debug map,
// message level, start addresses). The stages after reading run as they do
// on files.

#include "link.h"
#include "scratch_folder.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    static const std::string hexPath = fuzz::scratchFolder() + "/fuzz.hex";
    trellis::LinkSettings settings;
    settings.debugInfo = (data[0] & 1) != 0;
    settings.messageLevel = data[0] >> 1 & 7;
    // The option sheets' default map, starts at the top of each space, or
    // past its end (the linker takes any number it is given).
    if (data[0] & 0x10)
        settings.starts = {0x100, 0x7000, 0x20, 0x80, 0};
    else if (data[0] & 0x20)
        settings.starts = {0xFFF0, 0xFFF0, 0x7F, 0xFF, 0x7F};
    else if (data[0] & 0x40)
        settings.starts = {0x10000, 0x10000, 0x100, 0x100, 0x80};

    const std::string_view files(reinterpret_cast<const char *>(data) + 1, size - 1);
    trellis::Modules modules;
    trellis::Errors errors;
    int count = 0;
    for (std::size_t at = 0; at <= files.size();) {
        const std::size_t end = std::min(files.find("FILE", at), files.size());
        const omf51::ByteView file(data + 1 + at, end - at);
        if (file.size() >= 4)  // as the linker refuses shorter files
            trellis::takeFileBytes(file.first(std::min(file.size(), trellis::MaxFileBytes)), file.size(),
                                   "fuzz" + std::to_string(++count) + ".obj", settings.limits, modules, errors);
        at = end + 4;
    }
    trellis::linkModules(hexPath, std::move(modules), std::move(errors), settings, [](std::string) {});
    return 0;
}

/*
 * Formats what a link tells its user: details of modules, the bytes of content records and the
 * closing summary. The functions only build strings from the module records and the error list,
 * and leave printing to the caller. Addresses and bases are read as they stand at the time of the
 * call, so they are final only after placement.
 */
#include "reports.h"

#include "texts.h"

namespace trellis {

std::vector<std::string> moduleReport(const Module &module, int level)
{
    std::vector<std::string> lines;
    // Levels add up: level 4 gives the output of 2 and 3 as well, and a level below 2 gives an
    // empty list.
    if (level >= 2) {
        lines.push_back(format("\r\nfile     : %s   (size=%d)\r\n", module.path.c_str(), int(module.fileSize)));
        lines.push_back("module   : " + module.name);
        for (const auto &s : module.segments)
            lines.push_back("Segment  : " + s.name + " " +
                            format("SegID=0x%02X SegInfo=0x%0X RelType=0x%02X SegBase=0x%04X SegSize=0x%04X", s.id,
                                   s.info, s.relocationType, unsigned(s.base), unsigned(s.size)));
    }
    if (level >= 3) {
        for (const auto &e : module.externals)
            lines.push_back("External : " + e.name + " " +
                            format("IdBlk=0x%02X ExtId=0x%0X SymInfo=0x%02X", e.idBlock, e.externalId, e.info));
        for (const auto &p : module.publics)
            lines.push_back("Public   : " + p.name + " " +
                            format("SegId=0x%02X SymInfo=0x%02X Offset=0x%04X", p.segmentId, p.info, p.offset));
    }
    if (level >= 4) {
        // The bytes of the whole module form one line without breaks between records: 0x02 and
        // 0xFF give "02 FF ". A module without content still adds an empty line.
        std::string bytes;
        for (const auto &c : module.contents)
            for (std::uint8_t b : c.data)
                bytes += format("%02X ", b);
        lines.push_back(std::move(bytes));
    }
    return lines;
}

std::vector<std::string> contentReport(const Modules &modules)
{
    std::vector<std::string> lines;
    // Modules left out of the link are listed too, as the linked flag is not tested.
    for (const auto &module : modules) {
        for (const auto &c : module.contents) {
            std::uint32_t address = 0;
            locate(module, c.segmentId, c.offset, address);
            std::string line = format("[0x%04X] ", unsigned(address));
            for (std::uint8_t b : c.data)
                line += format("%02X ", b);
            line += "\r\n";
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

std::string summary(const Errors &errors, bool terminating)
{
    std::string out;
    if (errors.empty())
        out = "Linker errors: No error found\n";
    else if (errors.size() == 1)
        out = "Linker errors: 1 error found\n";
    else
        out = format("Linker errors: %d errors found\n", int(errors.size()));
    for (const auto &error : errors)
        out += error + "\n";
    // Ends without a line break, unlike the lines before it.
    if (terminating)
        out += format("Terminating with %d errors...", int(errors.size()));
    return out;
}

}  // namespace trellis

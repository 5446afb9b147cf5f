// The Intel-hex loader past its checksum test: each record's checksum is
// made right before loading, so mutations reach the address arithmetic
// and the record types instead of ending at the checksum.

#include "core51/intel_hex.h"
#include "isa51/hex_record.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Rewrites the last byte of a record (':' and pairs of digits up to the
// line's end) so that its bytes add up to 0; other lines stay as they are.
void repairRecord(std::string &text, std::size_t colon, std::size_t end)
{
    const std::size_t digits = end - colon - 1;
    if (digits < 2 || digits % 2 != 0)
        return;
    unsigned sum = 0;
    for (std::size_t i = colon + 1; i + 2 < end; i += 2) {
        const int high = isa51::hexDigitValue(text[i]), low = isa51::hexDigitValue(text[i + 1]);
        if (high < 0 || low < 0)
            return;
        sum += unsigned(high * 16 + low);
    }
    static const char hex[] = "0123456789ABCDEF";
    const unsigned check = (0x100 - (sum & 0xFF)) & 0xFF;
    text[end - 2] = hex[check >> 4];
    text[end - 1] = hex[check & 15];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::string text(reinterpret_cast<const char *>(data), size);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        // Blanks around a record are skipped by the loader, and here too.
        const std::size_t first = text.find_first_not_of(" \t", start);
        std::size_t last = end;
        while (last > start && (text[last - 1] == ' ' || text[last - 1] == '\t'))
            --last;
        if (first < last && text[first] == ':')
            repairRecord(text, first, last);
        start = end + 1;
    }
    const core51::HexImage image = core51::parseIntelHex(text);
    if (image.error == core51::HexError::BadChecksum)
        std::abort();  // every record was repaired
    if (image.error == core51::HexError::None ? image.bytes.size() != 0x10000 : !image.bytes.empty())
        std::abort();
    return 0;
}

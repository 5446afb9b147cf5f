/*
 * Decodes Intel-hex text line by line into a 64 KB image. Each record is turned into bytes and
 * must pass its length and checksum tests before its type is acted on. Address records set a base
 * that later data records add to their own offset.
 */
#include "intel_hex.h"

namespace drive {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string lineError(int line, const char* what) { return "line " + std::to_string(line) + ": " + what; }

}  // namespace

std::string loadIntelHex(std::string_view text, std::vector<std::uint8_t>& image) {
    // Bytes that no record covers keep what the caller's vector held; only those added here are
    // zero.
    image.resize(0x10000);
    std::uint32_t base = 0;
    int lineNumber = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // CR LF counts as one line end, which keeps the line numbers in the messages right.
        if (end < text.size() && text[end] == '\r' && pos < text.size() && text[pos] == '\n')
            ++pos;
        ++lineNumber;
        if (line.find_first_not_of(" \t") == std::string_view::npos)
            continue;
        if (line[0] != ':')
            return lineError(lineNumber, "a record must start with ':'");
        std::vector<std::uint8_t> bytes;
        for (std::size_t k = 1; k < line.size(); k += 2) {
            // An odd number of digits leaves the last pair without its low half, which is refused
            // like a bad digit.
            int hi = hexDigit(line[k]), lo = k + 1 < line.size() ? hexDigit(line[k + 1]) : -1;
            if (hi < 0 || lo < 0)
                return lineError(lineNumber, "bad hex digits");
            bytes.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
        }
        // Besides the data there are 5 bytes: count, two of address, type and checksum. The size
        // test comes first so that bytes[0] exists even for a lone colon.
        if (bytes.size() < 5 || bytes.size() != bytes[0] + 5u)
            return lineError(lineNumber, "record length does not match its count");
        // The checksum byte is part of the sum, which must be 0 modulo 256: for :00000001FF it is
        // 01h + FFh = 100h.
        std::uint8_t sum = 0;
        for (std::uint8_t b : bytes)
            sum = static_cast<std::uint8_t>(sum + b);
        if (sum != 0)
            return lineError(lineNumber, "checksum mismatch");
        const std::uint32_t offset = (bytes[1] << 8) | bytes[2];
        const std::uint8_t type = bytes[3];
        const std::uint8_t* data = bytes.data() + 4;
        const std::size_t count = bytes[0];
        switch (type) {
        case 0x00:
            for (std::size_t k = 0; k < count; ++k) {
                const std::uint32_t address = base + offset + k;
                // Tested per byte: with base 0, two bytes at offset FFFFh store the first and
                // refuse the second.
                if (address > 0xFFFF)
                    return lineError(lineNumber, "data beyond 64 KB");
                image[address] = data[k];
            }
            break;
        case 0x01:
            // Whatever follows the end record is not read.
            return "";
        case 0x02:
        case 0x04:
            if (count != 2)
                return lineError(lineNumber, "bad address record");
            // Replaces the earlier base. Segment 0100h gives 1000h, while linear 0001h gives
            // 10000h, already past the image.
            base = ((data[0] << 8) | data[1]) << (type == 0x02 ? 4 : 16);
            break;
        // Start addresses have no place in the image, so they are accepted and dropped.
        case 0x03:
        case 0x05:
            break;
        default:
            return lineError(lineNumber, "unknown record type");
        }
    }
    return "";
}

}  // namespace drive

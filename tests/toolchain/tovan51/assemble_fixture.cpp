/*
 * Runs the assembler inside the test process and turns what it leaves behind into values a test
 * can compare. assemblePath does the work: it gathers the callback texts, reads the three output
 * files and parses the hex text into a map from address to byte. The assemble overloads only write
 * the source first, and bytesAt and errorLines pick details out of the finished result. The
 * callback reaches its target through one shared pointer, so runs must not overlap.
 */
#include "assemble_fixture.h"

#include "toolchain/tovan51/tovan51.h"

#include <fstream>
#include <sstream>

namespace tovan51::testing {
namespace fs = std::filesystem;

namespace {

std::string *collected = nullptr;

// The callback receives only the text, so the target string has to come from the pointer above,
// which is null outside a run.
int collect(const char *text)
{
    if (collected != nullptr)
        *collected += text;
    return 0;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;  // lower case is not what the assembler writes
}

}  // namespace

std::string readText(const std::string &path)
{
    // A file that cannot be opened reads as empty text; callers cannot tell it from an empty file.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Bytes of earlier records stay in image when a later one is malformed. Empty text, and text
// without an end record, count as well formed.
bool parseHex(const std::string &text, std::map<std::uint16_t, std::uint8_t> &image)
{
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        // The shortest record is the colon and five bytes in hex, 11 characters, as in
        // ":00000001FF". Two digits per byte plus the colon make every valid length odd.
        if (line[0] != ':' || line.size() < 11 || line.size() % 2 == 0)
            return false;
        std::vector<int> bytes;
        for (std::size_t i = 1; i < line.size(); i += 2) {
            int hi = hexDigit(line[i]);
            int lo = hexDigit(line[i + 1]);
            if (hi < 0 || lo < 0)
                return false;
            bytes.push_back(hi * 16 + lo);
        }
        int sum = 0;
        for (int b : bytes)
            sum += b;
        // All bytes including the checksum must add up to 0 modulo 256. The count byte covers only
        // the data; count, address, type and checksum are the other five.
        if ((sum & 0xFF) != 0 || bytes[0] + 5 != static_cast<int>(bytes.size()))
            return false;
        // An end record finishes the parse, so lines after it are not looked at.
        if (bytes[3] == 1)
            return true;
        if (bytes[3] != 0)
            return false;
        int address = bytes[1] * 256 + bytes[2];
        // The cast wraps at 64 KB: the second byte of a record at 0xFFFF lands at 0x0000.
        for (int i = 0; i < bytes[0]; ++i)
            image[static_cast<std::uint16_t>(address + i)] = static_cast<std::uint8_t>(bytes[4 + i]);
    }
    return true;
}

Assembly assemblePath(const std::string &path, int processorCode)
{
    Assembly run;
    collected = &run.messages;
    run.result = Tovan51v1Assemble(processorCode, path.c_str(), collect);
    // Cleared at once, because run is a local and the pointer must not outlive it.
    collected = nullptr;
    fs::path base(path);
    // The assembler gets the path as given; only the names read back assume .asm. Both "prog" and
    // "prog.asm" lead to prog.hex.
    if (!fs::path(path).has_extension())
        base += ".asm";
    run.hex = readText(fs::path(base).replace_extension(".hex").string());
    run.err = readText(fs::path(base).replace_extension(".err").string());
    run.map = readText(fs::path(base).replace_extension(".map").string());
    run.hexValid = parseHex(run.hex, run.image);
    return run;
}

Assembly assemble(const ScratchDir &dir, const std::string &source, int processorCode)
{
    dir.write("prog.asm", source);
    return assemblePath(dir.file("prog.asm"), processorCode);
}

Assembly assemble(const std::string &source, int processorCode)
{
    // The result holds the files' contents, so it stays usable after this folder object is gone.
    ScratchDir dir;
    return assemble(dir, source, processorCode);
}

std::vector<std::uint8_t> bytesAt(const Assembly &run, std::uint16_t address, std::size_t count)
{
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < count; ++i) {
        auto it = run.image.find(static_cast<std::uint16_t>(address + i));
        // A missing byte looks the same as a stored 0; use run.image to tell them apart.
        bytes.push_back(it == run.image.end() ? 0 : it->second);
    }
    return bytes;
}

std::vector<std::string> errorLines(const Assembly &run)
{
    std::vector<std::string> lines;
    std::istringstream in(run.err);
    std::string line;
    for (int n = 0; std::getline(in, line); ++n) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (n >= 2)
            lines.push_back(line);
    }
    return lines;
}

}  // namespace tovan51::testing

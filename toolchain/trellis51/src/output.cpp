/*
 * Turns the placed modules into the files of a link and reads the error file back. The hex image
 * and the map both get their addresses from locate, so segments must be placed before either is
 * written. Failures are added to the shared error list, which the error file then prints. Its text
 * is built before its own write can fail, so such a failure reaches the list but not the file.
 */
#include "output.h"

#include "texts.h"

#include "platform/output_file.h"
#include "toolchain/common/file_kinds.h"

#include "toolchain/common/error_codes.h"
#include "toolchain/dorsel/dorsel.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace trellis {

std::string withoutExtension(const std::string &path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a directory name: "out.d/prog" comes back whole,
    // while "out.d/prog.hex" gives "out.d/prog".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path;
    return path.substr(0, dot);
}

std::string mapPathFor(const std::string &hexPath) { return withoutExtension(hexPath) + file_kinds::kMap; }
std::string errorPathFor(const std::string &hexPath) { return withoutExtension(hexPath) + file_kinds::kError; }

bool writeHexFile(const Modules &modules, const std::string &hexPath, Errors &errors)
{
    // In ascending address order, so that readers of the file see its
    // records sorted and every overlap shows.
    struct Piece {
        std::uint32_t address;
        // The pointers lead into modules, which stays unchanged until the last piece is inserted.
        const Module *module;
        const Content *content;
    };
    std::vector<Piece> pieces;
    for (const auto &module : modules) {
        if (!module.linked)
            continue;
        for (const auto &content : module.contents) {
            std::uint32_t address = 0;
            if (!content.data.empty() && locate(module, content.segmentId, content.offset, address))
                pieces.push_back({address, &module, &content});
        }
    }
    // Pieces at equal addresses keep module and record order, so the overlap text names the later
    // of the two modules.
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const Piece &a, const Piece &b) { return a.address < b.address; });

    static const char digits[] = "0123456789ABCDEF";
    // The list is addressed without a handle, so create, insert, save and delete must run in this
    // order, and the delete must come on failure too.
    HEXLIST_Create();
    std::string data;
    for (const auto &piece : pieces) {
        std::string addressText = format("%04X", unsigned(piece.address));
        data.clear();
        for (std::uint8_t b : piece.content->data) {
            // High digit first: 0x3F becomes "3F".
            data.push_back(digits[b >> 4]);
            data.push_back(digits[b & 15]);
        }
        if (HEXLIST_Insert(addressText.data(), data.data()) == toolchain::ERR_RANGE_OVERLAP)
            errors.push_back(text::overlappingCode(piece.module->path, piece.address));
    }
    const int saved = HEXLIST_Save(const_cast<char *>(hexPath.c_str()), 32);
    // Copied before the list is deleted, because that call may change errno.
    const int reason = errno;
    HEXLIST_Delete();
    if (saved != 0) {
        errors.push_back(platform::dropFailedOutput(hexPath, reason));
        return false;
    }
    return true;
}

std::string mapText(const Modules &modules)
{
    std::string out;
    for (const auto &module : modules) {
        if (!module.linked)
            continue;
        // Starts empty for each module, so its first item with a named scope writes a file line
        // again. Names are compared, not scope numbers, so two scopes of one name in a row give a
        // single file line.
        const std::string *remembered = nullptr;
        for (const auto &item : module.debugLines) {
            const std::string &scope = module.scopes[item.scope];
            if (remembered ? *remembered != scope : !scope.empty()) {
                out += "#\"" + scope + "\"\n";
                remembered = &scope;
            }
            std::uint32_t address = 0;
            locate(module, item.segmentId, item.offset, address);
            out += format("%04X   %10d\n", unsigned(address), int(item.line));
        }
    }
    return out;
}

bool writeMapFile(const Modules &modules, const std::string &mapPath, Errors &errors)
{
    std::string failure = platform::writeOutputFile(mapPath, mapText(modules), platform::OutputFile::LineEnds::CrLf);
    if (failure.empty())
        return true;
    errors.push_back(std::move(failure));
    return false;
}

std::string errorFileText(const std::string &hexPath, const Errors &errors)
{
    std::string out = format("Error Count = %d\n", int(errors.size()));
    const std::string base = withoutExtension(hexPath);
    for (const auto &error : errors)
        out += "\"" + base + "\" 0, " + error + "\n";
    return out;
}

bool writeErrorFile(const std::string &hexPath, Errors &errors)
{
    std::string failure = platform::writeOutputFile(errorPathFor(hexPath), errorFileText(hexPath, errors),
                                                    platform::OutputFile::LineEnds::CrLf);
    if (failure.empty())
        return true;
    errors.push_back(std::move(failure));
    return false;
}

std::optional<toolchain::ErrorList> parseErrorFile(std::string_view text)
{
    // Each line after the count: the quoted hex base, then "0," and the text.
    const std::string_view header = toolchain::firstLine(text);
    // The prefix must stay the same as the one errorFileText writes, or the program's own error
    // files are no longer recognised.
    const std::optional<int> count = toolchain::parseCountLine(header, "Error Count = ", "");
    if (!count)
        return std::nullopt;
    return toolchain::ErrorList{count, toolchain::parseQuotedErrorLines(text.substr(header.size()))};
}

}  // namespace trellis

/*
 * Holds the wording of the linker's messages, apart from the code that detects the problems.
 * format does printf-style formatting into a string, and inFile adds the common ending that names
 * a file. The functions in text only build and return strings; the caller adds them to the error
 * list.
 */
#include "texts.h"

#include <cstdarg>
#include <cstdio>

namespace trellis {

// Arguments must match the pattern as for printf, so strings go in through c_str() and sizes are
// cast to int.
std::string format(const char *pattern, ...)
{
    va_list args;
    va_start(args, pattern);
    va_list again;
    // The measuring call uses up args, so the second call needs its own copy, taken beforehand.
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, pattern, args);
    va_end(args);
    // A negative length means the formatting failed, and the result is then an empty string.
    std::string out(length > 0 ? std::size_t(length) : 0, '\0');
    // The size passed includes the closing null: "%04X" with 0x1A measures 4, the string holds
    // "001A", and the call may write 5 bytes, the last onto the string's own terminator.
    if (length > 0)
        std::vsnprintf(out.data(), out.size() + 1, pattern, again);
    va_end(again);
    return out;
}

namespace text {

namespace {
std::string inFile(const char *what, const std::string &path)
{
    return std::string(what) + " in file : \"" + path + "\"";
}
}  // namespace

std::string badHexFileName() { return "Bad HEX file name"; }
std::string cannotOpenFile(const std::string &path) { return "Cannot open file \"" + path + "\""; }
std::string noModulesFound() { return "No modules found"; }
// Also used by takeFileBytes for unreadable bytes between or after modules.
std::string badModuleHeader(const std::string &path) { return inFile("Missing or bad Module Header Record", path); }
std::string badDefinitions(const std::string &path) { return inFile("Missing or bad Definitions Record", path); }
std::string badDataDebug(const std::string &path) { return inFile("Missing or bad Data/Debug Record", path); }
std::string badModuleEnd(const std::string &path) { return inFile("Missing or bad Module End Record", path); }

// Both places are file paths, the earlier module first.
std::string duplicatePublic(const std::string &name, const std::string &first, const std::string &second)
{
    return "Public \"" + name + "\" defined in module \"" + first + "\" is duplicated in module \"" + second + "\"";
}

std::string unresolvedExternal(const std::string &name, const std::string &path)
{
    return "External \"" + name + "\" defined in module \"" + path + "\" is not exported by any module";
}

std::string segmentsLocated(int located, int total) { return format("%d of %d segments located", located, total); }

// Takes the module's name, where the other texts take its path.
std::string incorrectSegmentType(const std::string &moduleName, const std::string &segment)
{
    return "Incorrect segment type in module \"" + moduleName + "\" segment \"" + segment + "\"";
}

std::string badFixupRefType(const std::string &path) { return "Bad fixup \"REF TYPE\" in module \"" + path + "\""; }
std::string badFixupIdBlock(const std::string &path) { return "Bad fixup \"ID BLK\" in module \"" + path + "\""; }

std::string notObjectOrLibrary(const std::string &path) { return inFile("Not an object module or library", path); }
// The number is fixed text and must be changed together with MaxFileBytes.
std::string fileTooLarge(const std::string &path) { return inFile("More than 65536 bytes", path); }
// States the default of ReadLimits::modules, even when the caller passes another limit.
std::string tooManyModules(const std::string &path) { return inFile("More than 256 modules", path); }

std::string tooManyEntries(const char *what, const std::string &path)
{
    // The joined string lives until inFile has returned, and inFile copies it, so passing c_str()
    // is enough.
    return inFile((std::string("Too many ") + what).c_str(), path);
}

std::string badFixupLocation(const std::string &path) { return "Bad fixup \"LOCATION\" in module \"" + path + "\""; }
std::string badFixupId(const std::string &path) { return "Bad fixup \"ID\" in module \"" + path + "\""; }

std::string fixupOutOfRange(const std::string &path, unsigned address)
{
    return format("Fixup target out of range at 0x%04X in module \"%s\"", address, path.c_str());
}

std::string fixupOutsideBlock(const std::string &path, unsigned address)
{
    return format("Fixup target outside the 2K block at 0x%04X in module \"%s\"", address, path.c_str());
}

// writeHexFile passes the start of the piece being inserted, which need not be the first byte that
// overlaps.
std::string overlappingCode(const std::string &path, unsigned address)
{
    return format("Overlapping code at 0x%04X in module \"%s\"", address, path.c_str());
}

}  // namespace text
}  // namespace trellis

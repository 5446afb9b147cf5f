#pragma once
// The linker's texts: error texts as they go to the list and the error file,
// and the printf-style formatting they share with the progress lines.

#include <string>

namespace trellis {

std::string format(const char *pattern, ...) __attribute__((format(printf, 1, 2)));

namespace text {

std::string badHexFileName();
std::string cannotOpenFile(const std::string &path);
std::string noModulesFound();
std::string badModuleHeader(const std::string &path);
std::string badDefinitions(const std::string &path);
std::string badDataDebug(const std::string &path);
std::string badModuleEnd(const std::string &path);
std::string duplicatePublic(const std::string &name, const std::string &first, const std::string &second);
std::string unresolvedExternal(const std::string &name, const std::string &path);
std::string segmentsLocated(int located, int total);
std::string incorrectSegmentType(const std::string &moduleName, const std::string &segment);
std::string badFixupRefType(const std::string &path);
std::string badFixupIdBlock(const std::string &path);

// Input that the table has no room for, or that is no input at all.
std::string notObjectOrLibrary(const std::string &path);
std::string fileTooLarge(const std::string &path);
std::string tooManyModules(const std::string &path);
// what: "segments", "publics", "externals", "content records", "fixups",
// "debug items".
std::string tooManyEntries(const char *what, const std::string &path);
std::string badFixupLocation(const std::string &path);
std::string badFixupId(const std::string &path);
std::string fixupOutOfRange(const std::string &path, unsigned address);
std::string fixupOutsideBlock(const std::string &path, unsigned address);
std::string overlappingCode(const std::string &path, unsigned address);

}  // namespace text
}  // namespace trellis

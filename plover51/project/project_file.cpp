/*
 * Turns the bytes of a project file into a ProjectFileContent and back, converting text between
 * its stored form and its form in memory. Reading goes through the archive strictly in order:
 * version, modules, then for an executable project the breakpoints, the watches and the two option
 * strings, so a step added or moved on one side has to match on the other. Damage before the
 * strings becomes a ProjectFileError, while a failed read of the strings is tolerated.
 */
#include "plover51/project/project_file.h"

#include "plover51/debug/record_version.h"
#include "plover51/project/stored_text.h"

namespace plover51 {

namespace {

using platform::ArchiveError;

// Two empty strings and five WORDs.
constexpr std::size_t MinModuleRecordSize = 1 + 1 + 5 * 2;
// An entry takes at least 2 + 12 = 14 bytes, the size handed to readCount. It has to be a lower
// bound for both formats, so it counts the old WORD fields; with five DWORDs it would be 24.
constexpr std::size_t TagSize = 2;

ModuleRecord readModule(platform::ArchiveReader &archive, bool wide)
{
    ModuleRecord module;
    module.fileName = StoredPathToMemory(archive.readString());
    module.description = StoredTextToUtf8(archive.readString());
    // The order is that of the file and of writeProjectFile; wide picks 4-byte fields for version
    // 411 and 2-byte fields for older files.
    std::uint32_t *values[] = {&module.origin, &module.exclude, &module.moduleType, &module.language, &module.editor};
    for (std::uint32_t *value : values)
        *value = wide ? archive.readDword() : archive.readWord();
    return module;
}

void convertRecords(ProjectFileContent &content, MemoryPages *pages)
{
    for (auto &breakpoint : content.breakpoints)
        breakpoint = std::make_unique<CBreakpoint>(StoredPathToMemory(breakpoint->file()), breakpoint->line());
    // The two names still hold the stored text, so each watch is built again with converted text.
    // The old one is destroyed only when the assignment takes the new one, which keeps w valid
    // while the arguments are read.
    for (auto &watch : content.watches) {
        const MEMVAL &w = *watch;
        watch = std::make_unique<MEMVAL>(pages, w.space(), StoredTextToUtf8(w.name()), w.address(),
                                         StoredTextToUtf8(w.registerName()), w.bitNumber(), w.bitAddress(), w.width());
    }
}

std::string stored(const std::optional<std::string> &converted, const std::string &text)
{
    if (!converted)
        throw UnstorableTextError(text);
    return *converted;
}

std::string storedText(const std::string &text) { return stored(Utf8ToStoredText(text), text); }
std::string storedPath(const std::string &path) { return stored(MemoryPathToStored(path), path); }

}  // namespace

UnstorableTextError::UnstorableTextError(std::string text)
    : std::runtime_error("text the project file cannot hold: " + text), text_(std::move(text))
{
}

ProjectFileContent readProjectFile(std::span<const std::uint8_t> bytes, bool executable, MemoryPages *pages)
{
    ProjectFileContent content;
    platform::ArchiveReader archive(bytes);
    try {
        const std::uint32_t version = archive.readDword();
        if (version > ProjectFileVersion)
            throw ProjectFileError("a project file of version " + std::to_string(version) +
                                   ", newer than this program reads");
        // 411 stays 411, 412 has been refused above, and 300 becomes 0: from here on older
        // versions are not told apart.
        content.version = version == ProjectFileVersion ? version : 0;
        const bool wide = content.version == ProjectFileVersion;
        const std::size_t count = archive.readCount(TagSize + MinModuleRecordSize);
        content.modules.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t offset = archive.position();
            if (!archive.readObjectTag(ModuleRecord::ClassName, ModuleRecord::Schema))
                throw ArchiveError(ArchiveError::Kind::BadFormat,
                                   "an empty module entry at offset " + std::to_string(offset));
            content.modules.push_back(readModule(archive, wide));
        }
        if (!executable)
            return content;
        try {
            content.breakpoints = readBreakpointList(archive);
            content.watches = readWatchList(archive, pages);
        } catch (const BadVersionError &) {
            // The breakpoints may have been read in full before a watch failed, but both lists go
            // together. Reading cannot resume behind a record of unknown layout, so the option
            // strings stay empty and the modules are what is kept.
            content.breakpoints.clear();
            content.watches.clear();
            content.recordsDropped = true;
            return content;
        }
    } catch (const ArchiveError &error) {
        throw ProjectFileError(error.what());
    }
    convertRecords(content, pages);
    if (content.version != ProjectFileVersion)
        return content;
    // The strings came last to the format: a file that ends before them, or
    // inside them, keeps what it has.
    try {
        // Each string is assigned as soon as it is read, so a failure in the second leaves the
        // first in place.
        content.asmOptions = StoredTextToUtf8(archive.readString());
        content.cOptions = StoredTextToUtf8(archive.readString());
    } catch (const ArchiveError &) {
    }
    return content;
}

std::vector<std::uint8_t> writeProjectFile(const std::vector<const ModuleRecord *> &modules,
                                           const ExecutableRecords *executable)
{
    platform::ArchiveWriter archive;
    archive.writeDword(ProjectFileVersion);
    archive.writeCount(modules.size());
    for (const ModuleRecord *module : modules) {
        archive.writeObjectTag(ModuleRecord::ClassName, ModuleRecord::Schema);
        archive.writeString(storedPath(module->fileName));
        archive.writeString(storedText(module->description));
        for (std::uint32_t value :
             {module->origin, module->exclude, module->moduleType, module->language, module->editor})
            archive.writeDword(value);
    }
    if (executable == nullptr)
        return archive.take();
    // Copies with stored text, so the project's own lists keep their memory form. The watches get
    // no pages, since these copies serve only the writing.
    BreakpointList breakpoints;
    for (const auto &b : executable->breakpoints)
        breakpoints.push_back(std::make_unique<CBreakpoint>(storedPath(b->file()), b->line()));
    WatchList watches;
    for (const auto &w : executable->watches)
        watches.push_back(std::make_unique<MEMVAL>(nullptr, w->space(), storedText(w->name()), w->address(),
                                                   storedText(w->registerName()), w->bitNumber(), w->bitAddress(),
                                                   w->width()));
    writeBreakpointList(archive, breakpoints);
    writeWatchList(archive, watches);
    archive.writeString(storedText(executable->asmOptions));
    archive.writeString(storedText(executable->cOptions));
    return archive.take();
}

}  // namespace plover51

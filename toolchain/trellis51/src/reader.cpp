/*
 * Reads the input files and turns their bytes into module records. readInputs loads the head of
 * each file, takeFileBytes cuts it into modules, and readModule parses each one in the fixed order
 * header, definitions, data and debug, end. One position runs through these parts: each stops at
 * the first record that is not its own, and the next part starts there. Problems are added to the
 * shared error list, and a module that fails to parse is dropped while its neighbours are kept.
 */
#include "reader.h"

#include "texts.h"

#include "platform/files.h"
#include "platform/paths.h"

#include <set>

namespace trellis {

using omf51::ByteView;

namespace {

// Appends entries up to a limit; the first entry past it adds the text once.
template <typename T> class Bounded {
public:
    // Keeps references, so the vector must outlive it. The limit applies to the whole vector, and
    // the once-only text holds for the life of this object, which here means once per list and
    // module.
    Bounded(std::vector<T> &to, std::size_t limit, const char *what) : to_(to), limit_(limit), what_(what) {}

    // The result tells whether the value was kept; readDataAndDebug needs this to know if fixups
    // have a content record to belong to.
    bool add(T value, const std::string &path, Errors &errors)
    {
        if (to_.size() < limit_) {
            to_.push_back(std::move(value));
            return true;
        }
        if (!reported_)
            errors.push_back(text::tooManyEntries(what_, path));
        reported_ = true;
        return false;
    }

private:
    std::vector<T> &to_;
    std::size_t limit_;
    const char *what_;
    bool reported_ = false;
};

// The three kinds may come in any order and number; the first record of another type ends the
// part.
bool isDefinition(std::uint8_t type)
{
    return type == omf51::SegmentDefinitions || type == omf51::PublicDefinitions || type == omf51::ExternalDefinitions;
}

bool isDataOrDebug(std::uint8_t type)
{
    return type == omf51::Content || type == omf51::Fixup || type == omf51::ScopeDefinition ||
        type == omf51::DebugItems;
}

// The definitions part; false when an entry cannot be read.
bool readDefinitions(ByteView bytes, std::size_t &pos, const ReadLimits &limits, Module &m, Errors &errors)
{
    Bounded<Segment> segments(m.segments, limits.segments, "segments");
    Bounded<Public> publics(m.publics, limits.publics, "publics");
    Bounded<External> externals(m.externals, limits.externals, "externals");
    while (pos < bytes.size() && isDefinition(bytes[pos])) {
        auto record = omf51::recordAt(bytes, pos);
        if (!record)
            return false;
        // Steps over the whole record, so pos ends at the first record after this part.
        pos += record->size();
        if (record->type == omf51::SegmentDefinitions) {
            auto entries = omf51::parseSegmentDefinitions(record->body);
            if (!entries)
                return false;
            for (auto &e : *entries) {
                Segment s;
                s.id = e.id;
                s.info = e.info;
                s.relocationType = e.relocationType;
                s.size = e.size;
                s.name = std::move(e.name);
                segments.add(std::move(s), m.path, errors);
            }
        } else if (record->type == omf51::PublicDefinitions) {
            auto entries = omf51::parsePublicDefinitions(record->body);
            if (!entries)
                return false;
            for (auto &e : *entries)
                publics.add({e.segmentId, e.info, e.offset, std::move(e.name)}, m.path, errors);
        } else {
            auto entries = omf51::parseExternalDefinitions(record->body);
            if (!entries)
                return false;
            for (auto &e : *entries)
                externals.add({e.idBlock, e.externalId, e.info, std::move(e.name)}, m.path, errors);
        }
    }
    return true;
}

// The data and debug part; false on a record that cannot be read, a fixup
// before any content, or content and line items of a segment the module
// does not define (they could not be placed).
bool readDataAndDebug(ByteView bytes, std::size_t &pos, const ReadLimits &limits, Module &m, Errors &errors)
{
    Bounded<Content> contents(m.contents, limits.contents, "content records");
    Bounded<Fixup> fixups(m.fixups, limits.fixups, "fixups");
    Bounded<DebugLine> lines(m.debugLines, limits.debugLines, "debug items");
    // Two separate facts: a fixup with no content before it is an error, while one whose content
    // was over the limit is passed over.
    bool haveContent = false;
    bool lastContentKept = false;
    std::size_t scope = 0;
    // Scope 0 has an empty name and serves line items that come before any module scope; mapText
    // writes no file line for a module that starts there.
    m.scopes.assign(1, std::string());
    // Segment id 0 needs no definition. The other ids are looked up in the module, so the
    // definitions must have been read before.
    auto known = [&](std::uint8_t segmentId) { return segmentId == 0 || m.segmentWithId(segmentId); };
    while (pos < bytes.size() && isDataOrDebug(bytes[pos])) {
        auto record = omf51::recordAt(bytes, pos);
        if (!record)
            return false;
        pos += record->size();
        switch (record->type) {
        case omf51::Content: {
            auto fields = omf51::parseContent(record->body);
            if (!fields || !known(fields->segmentId))
                return false;
            haveContent = true;
            // The data is copied because the file buffer behind the view lasts only for one turn
            // of the loop in readInputs.
            Content c{fields->segmentId, fields->offset, {fields->data.begin(), fields->data.end()}};
            lastContentKept = contents.add(std::move(c), m.path, errors);
            break;
        }
        case omf51::Fixup:
            if (!haveContent)
                return false;
            // Fixups of a content record that found no room have nothing to patch.
            if (!lastContentKept)
                break;
            // The record just kept is the last one in the vector, so its index is size minus one.
            // This holds only because lastContentKept was tested above.
            for (const auto &e : omf51::parseFixups(record->body))
                fixups.add({e.location, e.refType, e.idBlock, e.id, e.offset, m.contents.size() - 1}, m.path, errors);
            break;
        case omf51::ScopeDefinition: {
            auto fields = omf51::parseScopeDefinition(record->body);
            if (!fields)
                return false;
            // Other scope blocks are parsed but leave the current scope as it is, so line items
            // stay with the last module scope begun.
            if (fields->blockType == omf51::ScopeBeginModule) {
                m.scopes.push_back(std::move(fields->name));
                scope = m.scopes.size() - 1;
            }
            break;
        }
        case omf51::DebugItems: {
            auto fields = omf51::parseDebugItems(record->body);
            if (!fields)
                return false;
            for (const auto &item : fields->items) {
                if (!known(item.segmentId))
                    return false;
                lines.add({item.segmentId, item.offset, item.line, scope}, m.path, errors);
            }
            break;
        }
        }
    }
    return true;
}

}  // namespace

bool readModule(ByteView bytes, const std::string &path, bool library, const ReadLimits &limits, Module &m,
                Errors &errors)
{
    // Set before anything can fail.
    m.path = path;
    auto header = omf51::recordAt(bytes, 0);
    std::optional<omf51::ModuleHeaderFields> fields;
    if (header && header->type == omf51::ModuleHeader)
        fields = omf51::parseModuleHeader(header->body);
    if (!fields) {
        errors.push_back(text::badModuleHeader(path));
        return false;
    }
    m.name = std::move(fields->name);
    std::size_t pos = header->size();
    if (!readDefinitions(bytes, pos, limits, m, errors)) {
        errors.push_back(text::badDefinitions(path));
        return false;
    }
    if (!readDataAndDebug(bytes, pos, limits, m, errors)) {
        errors.push_back(text::badDataDebug(path));
        return false;
    }
    // A record type that neither part accepts stops the reading there and is reported here as a
    // bad module end.
    auto end = omf51::recordAt(bytes, pos);
    std::optional<std::string> endName;
    if (end && end->type == omf51::ModuleEnd)
        endName = omf51::parseModuleEnd(end->body);
    // The name in the end record must match the header's, which shows that both ends belong to the
    // same module.
    if (!endName || !omf51::sameName(*endName, m.name)) {
        errors.push_back(text::badModuleEnd(path));
        return false;
    }
    m.read = true;
    // A library module starts outside the link; resolveExternals brings it in when a linked module
    // needs one of its publics.
    m.linked = !library;
    return true;
}

void takeFileBytes(ByteView bytes, std::size_t fileSize, const std::string &path, const ReadLimits &limits,
                   Modules &modules, Errors &errors)
{
    // The first byte alone decides between object file, library and neither.
    const bool library = !bytes.empty() && bytes[0] == omf51::LibraryHeader;
    if (bytes.empty() || (bytes[0] != omf51::ModuleHeader && !library)) {
        errors.push_back(text::notObjectOrLibrary(path));
        return;
    }
    // Reading still goes on with the bytes at hand, so a module cut off at the end can add a text
    // of its own.
    if (fileSize > MaxFileBytes)
        errors.push_back(text::fileTooLarge(path));
    const omf51::ModuleSplit split = omf51::splitModules(bytes);
    // Remembers whether the last module parsed, so that damage behind a failed module is not
    // reported twice.
    bool lastRead = false;
    for (ByteView moduleBytes : split.modules) {
        Module m;
        m.fileSize = fileSize;
        lastRead = readModule(moduleBytes, path, library, limits, m, errors);
        if (!lastRead)
            continue;
        // The count runs over all files. With the default of 256, the 257th readable module is
        // parsed, reported and dropped, and the rest of its file is skipped.
        if (modules.size() >= limits.modules) {
            errors.push_back(text::tooManyModules(path));
            return;
        }
        modules.push_back(std::move(m));
    }
    // Unreadable bytes that no failed module has already reported.
    if (split.damageAt && (split.modules.empty() || lastRead))
        errors.push_back(text::badModuleHeader(path));
}

bool readInputs(const std::vector<std::string> &paths, const ReadLimits &limits, Modules &modules, Errors &errors)
{
    std::set<std::string> seen;
    for (const auto &path : paths) {
        if (path.empty())
            break;
        // Paths are compared as given, before slashes and case are resolved, so two spellings of
        // one file count as two inputs.
        if (!seen.insert(path).second)
            continue;
        // Only the head is looked at; the size tells whether there was more.
        const platform::FileRead file =
            platform::readFileHead(platform::resolveIgnoringCase(platform::toSlashes(path)), MaxFileBytes);
        if (!file.ok() || file.bytes.size() < 4) {
            errors.push_back(text::cannotOpenFile(path));
            return false;
        }
        // The full size goes along with the head, since the bytes alone cannot show that the file
        // was longer. A file of exactly 65536 bytes is still within the limit.
        takeFileBytes(omf51::asBytes(file.bytes), static_cast<std::size_t>(file.size), path, limits, modules, errors);
    }
    // True means only that the files could be opened and were long enough; parse errors show in
    // the error list alone.
    return true;
}

}  // namespace trellis

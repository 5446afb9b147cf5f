// Object files and libraries as the linker and the librarian take them
// apart: the split into modules, every record's fields, the linker's module
// reader, and the librarian's check, whose modules must come back whole
// from the library it builds of them.

#include "toolchain/omf51/omf51.h"
#include "librarian.h"
#include "reader.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Walks one module from record to record and hands each body to the parser for its type. The
// parsed fields are dropped: the point is that the parsers get through whatever bytes a body
// holds.
void parseRecords(omf51::ByteView module)
{
    for (std::size_t pos = 0; pos < module.size();) {
        const auto record = omf51::recordAt(module, pos);
        // Without a record here there is no size to step by, so the rest of the module is left
        // alone.
        if (!record)
            return;
        // The result is ignored on purpose: a body with a wrong checksum still reaches its parser.
        omf51::checksumOk(module, *record);
        switch (record->type) {
        case omf51::ModuleHeader: omf51::parseModuleHeader(record->body); break;
        case omf51::ModuleEnd: omf51::parseModuleEnd(record->body); break;
        case omf51::Content: omf51::parseContent(record->body); break;
        case omf51::Fixup: omf51::parseFixups(record->body); break;
        case omf51::SegmentDefinitions: omf51::parseSegmentDefinitions(record->body); break;
        case omf51::ScopeDefinition: omf51::parseScopeDefinition(record->body); break;
        case omf51::DebugItems: omf51::parseDebugItems(record->body); break;
        case omf51::PublicDefinitions: omf51::parsePublicDefinitions(record->body); break;
        case omf51::ExternalDefinitions: omf51::parseExternalDefinitions(record->body); break;
        case omf51::LibraryHeader: omf51::parseLibraryHeader(record->body); break;
        default: break;
        }
        // The step has to be above 0, or the loop would stay on the same record for ever.
        pos += record->size();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const omf51::ByteView file(data, size);
    for (omf51::ByteView module : omf51::splitModules(file).modules)
        parseRecords(module);

    trellis::Modules modules;
    trellis::Errors errors;
    // The view is cut at MaxFileBytes while the uncut size goes along as its own argument, so an
    // input over the limit still shows its real length.
    trellis::takeFileBytes(file.first(std::min(size, trellis::MaxFileBytes)), size, "fuzz.obj", {}, modules, errors);

    const pask::FileModules checked = pask::modulesOf(file, "fuzz.obj");
    // Only a file accepted with at least one module is built into a library and split again.
    if (!checked.error && !checked.modules.empty()) {
        const omf51::Bytes library = pask::libraryBytes(checked.modules);
        const omf51::ModuleSplit split = omf51::splitModules(library);
        // The counts must agree before the loop below, which uses an index into split.modules for
        // checked.modules too.
        if (split.damageAt || split.modules.size() != checked.modules.size())
            std::abort();
        for (std::size_t i = 0; i < split.modules.size(); ++i)
            if (!std::equal(split.modules[i].begin(), split.modules[i].end(), checked.modules[i].begin(),
                            checked.modules[i].end()))
                std::abort();
    }
    return 0;
}

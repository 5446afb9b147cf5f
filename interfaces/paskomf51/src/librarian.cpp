/*
 * Turns the bytes of an object file or library into checked modules and joins such modules into a
 * new library. modulesOf splits a file and passes each piece to checkedModule, which walks its
 * records from header to end; libraryBytes later puts a header before the collected modules. One
 * bad module makes the whole file an error.
 */
#include "librarian.h"

namespace pask {

std::optional<omf51::ByteView> checkedModule(omf51::ByteView module)
{
    auto header = omf51::recordAt(module, 0);
    if (!header || header->type != omf51::ModuleHeader)
        return std::nullopt;
    auto fields = omf51::parseModuleHeader(header->body);
    if (!fields)
        return std::nullopt;
    for (std::size_t pos = 0; pos < module.size();) {
        auto record = omf51::recordAt(module, pos);
        // The checksum of each record is tested before its type is used, so a damaged end record
        // cannot close a module.
        if (!record || !omf51::checksumOk(module, *record))
            return std::nullopt;
        pos += record->size();
        if (record->type == omf51::ModuleEnd) {
            auto name = omf51::parseModuleEnd(record->body);
            // The end record repeats the module's name; a different one means that header and end
            // do not belong together.
            if (!name || !omf51::sameName(*name, fields->name))
                return std::nullopt;
            // The view stops right after the end record, so trailing bytes do not reach the
            // library.
            return module.first(pos);
        }
    }
    // The records ran out without an end record.
    return std::nullopt;
}

FileModules modulesOf(omf51::ByteView file, const std::string &path)
{
    FileModules result;
    if (file.empty() || (file[0] != omf51::ModuleHeader && file[0] != omf51::LibraryHeader)) {
        result.error = "Not an object module or library in file : \"" + path + "\"";
        return result;
    }
    const omf51::ModuleSplit split = omf51::splitModules(file);
    for (omf51::ByteView module : split.modules) {
        auto checked = checkedModule(module);
        if (!checked) {
            result.error = "Bad module in file : \"" + path + "\"";
            return result;
        }
        // Copied, because the checked view points into the file's bytes, which belong to the
        // caller.
        result.modules.emplace_back(checked->begin(), checked->end());
    }
    // Modules found before the damage stay in the result, so a caller must look at error first.
    if (split.damageAt || result.modules.empty())
        result.error = "Bad module in file : \"" + path + "\"";
    return result;
}

omf51::Bytes libraryBytes(const std::vector<omf51::Bytes> &modules)
{
    omf51::Bytes out;
    // The cast keeps only 16 bits, so the caller must refuse a result made from more than 65535
    // modules.
    omf51::appendLibraryHeader(out, std::uint16_t(modules.size()));
    for (const auto &m : modules)
        out.insert(out.end(), m.begin(), m.end());
    return out;
}

}  // namespace pask

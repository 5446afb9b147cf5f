/*
 * Connects names to the modules that define them. The index is built once from the modules read,
 * and the other functions look names up in it to find duplicates, to link library modules and to
 * give addresses. Linking only sets flags, so the index stays valid throughout; publicAddress
 * gives final values only once the segments are placed.
 */
#include "symbols.h"

#include "texts.h"
#include "toolchain/omf51/omf51.h"

namespace trellis {

PublicIndex::PublicIndex(const Modules &modules)
{
    // Entries are positions, so adding, removing or reordering modules or publics calls for a new
    // index.
    for (std::size_t m = 0; m < modules.size(); ++m)
        for (std::size_t p = 0; p < modules[m].publics.size(); ++p)
            byName_[omf51::foldCase(modules[m].publics[p].name)].push_back({m, p});
}

const std::vector<PublicIndex::Entry> &PublicIndex::find(const std::string &name) const
{
    // Gives the returned reference something lasting to point at when the name is unknown.
    static const std::vector<Entry> none;
    auto it = byName_.find(omf51::foldCase(name));
    return it == byName_.end() ? none : it->second;
}

bool checkDuplicatePublics(const Modules &modules, const PublicIndex &publics, Errors &errors)
{
    for (std::size_t i = 0; i < modules.size(); ++i) {
        // Comparing only with later modules reports each pair once and keeps a public from
        // matching itself.
        for (const auto &p : modules[i].publics)
            for (const auto &entry : publics.find(p.name))
                if (entry.module > i)
                    errors.push_back(text::duplicatePublic(p.name, modules[i].path, modules[entry.module].path));
        if (!errors.empty())
            return false;
    }
    return true;
}

bool resolveExternals(Modules &modules, const PublicIndex &publics, Errors &errors)
{
    // A newly linked module sends the scan back to the start, so that its
    // externals are resolved in module order too. Texts of a scan cut short
    // are found again by the next one.
    const std::size_t errorsBefore = errors.size();
    // The loop ends because each restart has linked one more module and no flag is cleared here.
    bool changed = true;
    while (changed) {
        changed = false;
        errors.resize(errorsBefore);
        for (std::size_t m = 0; m < modules.size() && !changed; ++m) {
            if (!modules[m].linked)
                continue;
            for (const auto &e : modules[m].externals) {
                const auto &found = publics.find(e.name);
                if (found.empty()) {
                    errors.push_back(text::unresolvedExternal(e.name, modules[m].path));
                    // Goes on with the next external, so that the one failing module lists all its
                    // unresolved names.
                    continue;
                }
                // The first definer in module order is the one that gets linked.
                Module &definer = modules[found.front().module];
                if (!definer.linked) {
                    definer.linked = true;
                    changed = true;
                    break;
                }
            }
            if (!changed && errors.size() > errorsBefore)
                return false;
        }
    }
    return true;
}

std::optional<std::uint32_t> publicAddress(const Modules &modules, const PublicIndex &publics, const std::string &name)
{
    // Definitions in modules outside the link are passed over, as are those that locate cannot
    // resolve.
    for (const auto &entry : publics.find(name)) {
        const Module &module = modules[entry.module];
        if (!module.linked)
            continue;
        const Public &p = module.publics[entry.index];
        std::uint32_t address = 0;
        if (locate(module, p.segmentId, p.offset, address))
            return address;
    }
    return std::nullopt;
}

}  // namespace trellis

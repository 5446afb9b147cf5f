/*
 * Builds object modules and libraries as bytes for the linker tests. The chained calls append
 * their records to one shared buffer in the order they are made, and bytes() puts the module
 * header before them and the module end after. Nothing is sorted or checked here, so a test
 * decides the record order and can describe a module that must fail to link. The free functions
 * fill in single entries or assemble small ready-made modules on top of the builder.
 */
#include "omf_builder.h"

#include <fstream>
#include <sstream>

namespace trellis::testing {

OmfBuilder &OmfBuilder::segments(std::vector<omf51::SegmentDefinition> entries)
{
    omf51::appendSegmentDefinitions(records_, entries);
    return *this;
}

OmfBuilder &OmfBuilder::publics(std::vector<omf51::PublicDefinition> entries)
{
    omf51::appendPublicDefinitions(records_, entries);
    return *this;
}

OmfBuilder &OmfBuilder::externals(std::vector<omf51::ExternalDefinition> entries)
{
    omf51::appendExternalDefinitions(records_, entries);
    return *this;
}

OmfBuilder &OmfBuilder::content(std::uint8_t segmentId, std::uint16_t offset, Bytes data)
{
    omf51::appendContent(records_, segmentId, offset, data);
    return *this;
}

OmfBuilder &OmfBuilder::fixups(std::vector<omf51::FixupEntry> entries)
{
    omf51::appendFixups(records_, entries);
    return *this;
}

OmfBuilder &OmfBuilder::scope(std::string file)
{
    // Line items carry no file name, so callers open the scope first and add the lines after it.
    omf51::appendScopeDefinition(records_, omf51::ScopeBeginModule, file);
    return *this;
}

OmfBuilder &OmfBuilder::lines(std::vector<omf51::DebugLineItem> items)
{
    omf51::appendDebugItems(records_, omf51::DebugLineNumbers, items);
    return *this;
}

OmfBuilder &OmfBuilder::raw(const Bytes &bytes)
{
    // The bytes go in as they are, with no record framing added, so the caller must supply
    // complete records or break them deliberately.
    records_.insert(records_.end(), bytes.begin(), bytes.end());
    return *this;
}

OmfBuilder &OmfBuilder::endName(std::string name)
{
    // Kept apart from the header's name, so the two ends of a module can be made to disagree.
    endName_ = std::move(name);
    return *this;
}

Bytes OmfBuilder::bytes() const
{
    // The result is a fresh copy and the records stay, so the builder can be extended and read
    // again.
    Bytes out;
    omf51::appendModuleHeader(out, name_);
    out.insert(out.end(), records_.begin(), records_.end());
    omf51::appendModuleEnd(out, endName_);
    return out;
}

omf51::SegmentDefinition seg(std::uint8_t id, std::uint8_t type, std::uint8_t relocation, std::uint16_t size,
                             std::string name)
{
    return {id, type, relocation, 0, size, std::move(name)};
}

omf51::PublicDefinition pub(std::string name, std::uint8_t segmentId, std::uint16_t offset, std::uint8_t info)
{
    // The record's order differs from the parameters': segment and info come before offset and
    // name.
    return {segmentId, info, offset, std::move(name)};
}

omf51::ExternalDefinition ext(std::uint8_t number, std::string name, std::uint8_t info)
{
    return {omf51::IdExternal, number, info, std::move(name)};
}

Bytes codeModule(const std::string &name, std::uint8_t fill, std::vector<omf51::ExternalDefinition> externals,
                 bool lines)
{
    OmfBuilder builder(name + ".xsf");
    // The size of 2 has to match the two content bytes below. The public sits at offset 0, so its
    // address is the segment's base.
    builder.segments({seg(1, omf51::Code, omf51::Unit, 2, "?PR?" + name)})
        .publics({pub(name, 1, 0)})
        .externals(std::move(externals))
        .content(1, 0, {fill, 0x22});
    if (lines)
        builder.scope(name + ".asm").lines({{1, 0, 5}});
    return builder.bytes();
}

Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto &part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

Bytes library(std::initializer_list<Bytes> modules)
{
    Bytes out;
    // The header carries the module count and the modules follow back to back. An empty list gives
    // a header with count 0.
    omf51::appendLibraryHeader(out, std::uint16_t(modules.size()));
    for (const auto &m : modules)
        out.insert(out.end(), m.begin(), m.end());
    return out;
}

std::string readText(const std::string &path)
{
    // Binary mode keeps the \r\n that tests compare. A file that cannot be opened reads as an
    // empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace trellis::testing

#include "fixups.h"

#include "texts.h"

#include "isa51/isa51.h"
#include "toolchain/omf51/omf51.h"

namespace trellis {

namespace {

// Bytes a fixup kind writes, from its location on.
std::size_t patchWidth(std::uint8_t refType)
{
    switch (refType) {
    case omf51::RefWord:
    case omf51::RefBlock: return 2;
    case 3:  // patches nothing
        return 0;
    default: return 1;
    }
}

constexpr std::uint32_t BitAreaFirstByte = 0x20;
constexpr std::uint32_t BitAreaLastByte = 0x2F;

void apply(Modules &modules, Module &module, const Fixup &f, const PublicIndex &publics, Errors &errors)
{
    // The operand: the ID-th segment (counting from 1) or external
    // (counting from 0) of the module. Segment 0 is absolute code, as in
    // content records: an operand there (a branch from relocatable code to
    // an absolute label) is its own address.
    std::uint32_t a = 0;
    switch (f.idBlock) {
    case 0:
    case omf51::IdSegment:
        if (f.id > module.segments.size()) {
            errors.push_back(text::badFixupId(module.path));
            return;
        }
        if (f.id != 0)
            a = f.idBlock == 0 ? module.segments[f.id - 1].groupBase : module.segments[f.id - 1].base;
        break;
    case omf51::IdExternal: {
        std::optional<std::uint32_t> address;
        if (f.id < module.externals.size())
            address = publicAddress(modules, publics, module.externals[f.id].name);
        if (!address) {
            errors.push_back(text::badFixupId(module.path));
            return;
        }
        a = *address;
        break;
    }
    default: errors.push_back(text::badFixupIdBlock(module.path)); return;
    }
    if (f.refType >= 8) {
        errors.push_back(text::badFixupRefType(module.path));
        return;
    }
    Content &content = module.contents[f.content];
    if (std::size_t(f.location) + patchWidth(f.refType) > content.data.size()) {
        errors.push_back(text::badFixupLocation(module.path));
        return;
    }
    std::uint32_t contentAddress = 0;
    locate(module, content.segmentId, content.offset, contentAddress);
    const std::uint32_t at = (contentAddress + f.location) & 0xFFFF;
    const std::uint32_t v = (a + f.offset) & 0xFFFF;
    std::uint8_t *bytes = content.data.data() + f.location;
    switch (f.refType) {
    case omf51::RefLowByte:
    case omf51::RefByte:
    case 6: bytes[0] = std::uint8_t(v); break;
    case omf51::RefRelative: {
        // The displacement counts from the instruction that follows; the
        // displacement is its last byte.
        const int displacement = int(v) - int(at + 1);
        if (displacement < -128 || displacement > 127) {
            errors.push_back(text::fixupOutOfRange(module.path, at));
            return;
        }
        bytes[0] = std::uint8_t(displacement);
        break;
    }
    case 3: break;
    case omf51::RefWord:
        bytes[0] = std::uint8_t(v >> 8);
        bytes[1] = std::uint8_t(v);
        break;
    case omf51::RefBlock:
        // The 11-bit target must lie in the 2 KB block of the next instruction.
        if (!isa51::addr11Reaches(std::uint16_t(at + 2), std::uint16_t(v))) {
            errors.push_back(text::fixupOutsideBlock(module.path, at));
            return;
        }
        bytes[0] = std::uint8_t((bytes[0] & 0x1F) | ((v >> 3) & 0xE0));
        bytes[1] = std::uint8_t(v);
        break;
    case omf51::RefBit: {
        // The offset holds byte * 256 + bit of a selector whose byte is
        // relocatable: the byte must land in the bit-addressable area.
        const std::uint32_t byte = (a + (f.offset >> 8)) & 0xFFFF;
        if (byte < BitAreaFirstByte || byte > BitAreaLastByte) {
            errors.push_back(text::fixupOutOfRange(module.path, at));
            return;
        }
        bytes[0] = std::uint8_t(byte * 8 + (f.offset & 7));
        break;
    }
    }
}

}  // namespace

void applyFixups(Modules &modules, const PublicIndex &publics, Errors &errors)
{
    for (auto &module : modules) {
        if (!module.linked)
            continue;
        for (const auto &f : module.fixups)
            apply(modules, module, f, publics, errors);
    }
}

}  // namespace trellis

#pragma once
// Hand-built object modules for the linker's tests: records come out in the
// order they are added, between a header and an end record.

#include "tests/support/scratch_dir.h"
#include "toolchain/omf51/omf51.h"

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace trellis::testing {

using omf51::Bytes;

class OmfBuilder {
public:
    explicit OmfBuilder(std::string name) : name_(name), endName_(std::move(name)) {}

    OmfBuilder &segments(std::vector<omf51::SegmentDefinition> entries);
    OmfBuilder &publics(std::vector<omf51::PublicDefinition> entries);
    OmfBuilder &externals(std::vector<omf51::ExternalDefinition> entries);
    OmfBuilder &content(std::uint8_t segmentId, std::uint16_t offset, Bytes data);
    OmfBuilder &fixups(std::vector<omf51::FixupEntry> entries);
    OmfBuilder &scope(std::string file);  // begins a module block
    OmfBuilder &lines(std::vector<omf51::DebugLineItem> items);
    OmfBuilder &raw(const Bytes &bytes);
    OmfBuilder &endName(std::string name);

    Bytes bytes() const;

private:
    std::string name_;
    std::string endName_;
    Bytes records_;
};

// One segment definition entry.
omf51::SegmentDefinition seg(std::uint8_t id, std::uint8_t type, std::uint8_t relocation, std::uint16_t size,
                             std::string name);
// A code public / an external (numbered by the caller).
omf51::PublicDefinition pub(std::string name, std::uint8_t segmentId, std::uint16_t offset,
                            std::uint8_t info = omf51::Code);
omf51::ExternalDefinition ext(std::uint8_t number, std::string name, std::uint8_t info = omf51::Code);

// A module "<name>.xsf" with a 2-byte CODE segment "?PR?<name>" holding
// fill and a return, public <name> at its start, and the externals; with
// lines, the debug line 5 of "<name>.asm" at its start.
Bytes codeModule(const std::string &name, std::uint8_t fill, std::vector<omf51::ExternalDefinition> externals = {},
                 bool lines = false);

Bytes concat(std::initializer_list<Bytes> parts);
// A library: its header record, then the modules.
Bytes library(std::initializer_list<Bytes> modules);

// A scratch folder for one test, holding object files.
class TempDir {
public:
    std::string path(const std::string &name) const { return dir_.file(name); }
    std::string write(const std::string &name, const Bytes &bytes) const
    {
        return dir_.write(name, omf51::asText(bytes));
    }

private:
    suite_test::ScratchDir dir_;
};

std::string readText(const std::string &path);

}  // namespace trellis::testing

#pragma once
// Runs the passes over a source text for the tests.

#include "assembly.h"
#include "passes.h"
#include "scanner.h"

#include <memory>
#include <string>
#include <vector>

namespace tovan51v2::test {

struct Assembled {
    std::unique_ptr<Assembly> assembly = std::make_unique<Assembly>();
    PassOutcome outcome;
    std::vector<std::string> queued;

    const LineList &lines() const { return assembly->lines; }
    // The records of one kind (or of every instruction kind with 0).
    std::vector<LineRecord> records(int kind) const
    {
        std::vector<LineRecord> out;
        for (const LineRecord &r : assembly->lines)
            if (kind == 0 ? r.isInstruction() : r.kind == kind)
                out.push_back(r);
        return out;
    }
    std::vector<LineRecord> relocations() const
    {
        std::vector<LineRecord> out;
        for (const LineRecord &r : assembly->lines)
            if (r.isRelocation())
                out.push_back(r);
        return out;
    }
};

inline Operand operand(int value, int type, int segment = 0)
{
    Operand o;
    o.value = value;
    o.type = type;
    o.segment = segment;
    return o;
}

// An assembly in pass 1 with one relocatable CODE segment (index 1).
inline Assembly withCodeSegment()
{
    Assembly a;
    a.StartPass(1);
    SegmentRecord s;
    s.name = "cs";
    a.segments.AddSegment(s);
    return a;
}

inline Assembled assembleText(const std::string &source)
{
    Assembled result;
    TextInput input(source);
    result.outcome =
        RunPasses(*result.assembly, input, [&](const std::string &line) { result.queued.push_back(line); });
    return result;
}

}  // namespace tovan51v2::test

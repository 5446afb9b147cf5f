#pragma once
// One assembly: the symbol and segment tables, the line list and the pass
// state, with the operations the statements of a pass perform on them.
// The run keeps the symbol tables across its two passes; the segment table
// and the line list start afresh in each pass.

#include "line_record.h"
#include "segment_table.h"
#include "symbol_table.h"
#include "value_types.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tovan51v2 {

// The symbol definition directives.
enum class Definition { Equ, Set, Bit, Data, IData, XData, Code };

class Assembly {
public:
    // Tables that live for both passes.
    SymbolTable symbols;    // the module's own names
    SymbolTable externals;  // EXTRN
    SymbolTable publics;    // PUBLIC
    SymbolTable nameList;   // the names of the EXTRN or PUBLIC list being parsed

    SegmentTable segments;
    LineList lines;

    // Pass state.
    int pass = 1;
    int locationCounter = 0;
    SegmentWord currentWord = SegmentWord::CSeg;
    int currentIndex = 0;  // 0 absolute, else the relocatable segment's index
    std::array<int, 5> absoluteCounters{};
    int errorCount = 0;
    bool syntaxErrorReported = false;

    // Replaced by each step that reports its outcome; syntax errors append.
    std::string statusText;

    // The reset at the start of each pass.
    void StartPass(int passNumber);

    // Appends a record in the current segment at the location counter; a
    // nonzero mask counts one error.
    LineRecord &AddLine(int kind, std::uint32_t mask, const std::uint8_t *bytes, int line);
    // Appends a relocation record of kind k for the operand, checking that
    // an address operand lies in a segment of its own memory space.
    LineRecord &AddRelocation(int k, int address, int line, const Operand &operand);

    // After the parser: a missing END where there are instructions.
    void EndOfSourceCheck(int line);

    // Name resolution: the symbol tables, the number notations, byte.bit.
    Operand ResolveName(std::string_view text) const;

    // Defines name by a definition directive; the result is the line's
    // error bits. The symbol takes the segment (or external) of its
    // expression, so N EQU 5 stays absolute in a relocatable segment.
    std::uint32_t Define(Definition definition, const std::string &name, const Operand &expression);
    // NAME BIT selector: the selector's own symbol, or its byte.bit reading.
    std::uint32_t DefineBitSelector(const std::string &name, const std::string &selector);

    // "Incorrect segment" unless the current segment is of the space.
    std::uint32_t CheckSegment(SegmentType space) const;

    // Segment switches.
    void saveCounter();
    void switchToAbsolute(SegmentType space);
    void switchToAbsoluteAt(SegmentType space, int address);
    void switchToRelocatable(int index);
    void leaveSegments();  // END

    // Location counter moves, remembered as the current segment's extent.
    void setLocation(int address);
    void advance(int count) { setLocation(locationCounter + count); }

    // The value type of a label in the current segment; false after END.
    bool labelType(int &type) const;

    // End of the whole assembly: every table and the list emptied.
    void clearAll();
};

}  // namespace tovan51v2

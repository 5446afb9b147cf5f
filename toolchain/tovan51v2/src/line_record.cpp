/*
 * Converts between segment words and memory spaces, and answers questions about finished line
 * records: their code bytes, their error text and whether the program is wholly absolute.
 */
#include "line_record.h"

namespace tovan51v2 {

bool isAbsoluteWord(SegmentWord word) { return word >= SegmentWord::CSeg && word <= SegmentWord::BSeg; }

// CSeg and Code reach the default, and so does None.
SegmentType spaceOfWord(SegmentWord word)
{
    switch (word) {
    case SegmentWord::XSeg:
    case SegmentWord::XData: return SegmentType::XData;
    case SegmentWord::DSeg:
    case SegmentWord::Data: return SegmentType::Data;
    case SegmentWord::ISeg:
    case SegmentWord::IData: return SegmentType::IData;
    case SegmentWord::BSeg:
    case SegmentWord::Bit: return SegmentType::Bit;
    default: return SegmentType::Code;
    }
}

// Relies on SegmentType numbering the spaces in the order of the words: value 1 gives XSeg here
// and XData in relocatableWord. Reordering either enum breaks both.
SegmentWord absoluteWord(SegmentType space)
{
    return static_cast<SegmentWord>(static_cast<int>(SegmentWord::CSeg) + static_cast<int>(space));
}

SegmentWord relocatableWord(SegmentType space)
{
    return static_cast<SegmentWord>(static_cast<int>(SegmentWord::Code) + static_cast<int>(space));
}

std::vector<std::uint8_t> LineRecord::codeBytes() const
{
    // An instruction yields three bytes at most, whatever its kind.
    if (isInstruction())
        return {bytes.begin(), bytes.begin() + (kind <= 3 ? kind : 3)};
    if (kind == KIND_DATA)
        return {data.begin(), data.end()};
    return {};
}

std::string errorMessages(std::uint32_t mask)
{
    std::string text;
    // Mask 5 has bits 0 and 2 set, giving entries 0 and 2 of AsmErrorTable; bits from
    // ErrorBitCount up are ignored.
    for (int bit = 0; bit < ErrorBitCount; ++bit) {
        if (!(mask & (1u << bit)))
            continue;
        if (!text.empty())
            text += ", ";
        text += AsmErrorTable[bit];
    }
    return text;
}

bool IsAbsolute(const LineList &lines)
{
    for (const LineRecord &r : lines)
        if (r.segmentIndex != 0 || r.kind >= KIND_RELOCATION)
            return false;
    return true;
}

}  // namespace tovan51v2

#include "parser.h"

#include "terminals.h"

namespace tovan51v2 {

int Parser::errorLine() const
{
    // A statement left incomplete at the end of its line is the faulty one,
    // not the line whose first terminal showed it.
    if (shiftedInStatement_ > 0 && scanner_.lineCounter() > lastShiftedLine_)
        return lastShiftedLine_;
    return scanner_.lineCounter();
}

void Parser::ReportSyntaxError(const std::string &text)
{
    if (asm_.syntaxErrorReported)
        return;
    asm_.syntaxErrorReported = true;
    const int line = errorLine();
    asm_.AddLine(KIND_SYNTAX, E_SYNTAX, nullptr, line);
    asm_.statusText += "\nError : <" + text + "> at line " + std::to_string(line) + "\n";
}

// What an LALR parser does with its error terminal: report once, drop the
// statement in hand (and the offending terminal when nothing was shifted
// since the last error), reduce the error statement, and report again only
// after three terminals went through.
bool Parser::recover()
{
    failed_ = false;
    if (errStatus_ == 0)
        ReportSyntaxError("syntax error");
    if (errStatus_ == 3) {
        if (la() == T_END)
            return false;
        la_ = -1;
    }
    errStatus_ = 3;
    ReportSyntaxError(scanner_.lastText());
    if (!asm_.lines.empty())
        asm_.lines.back().errorMask |= E_UNDECODABLE;
    return true;
}

int Parser::ParseSource()
{
    errStatus_ = 0;
    depth_ = 0;
    la_ = -1;
    failed_ = false;
    bool first = true;
    try {
        for (;;) {
            shiftedInStatement_ = 0;
            // A program is one statement or more.
            if (la() == T_END && !first)
                break;
            first = false;
            {
                StackGuard program(*this, 1);
                parseStatement();
            }
            if (failed_ && !recover())
                return 1;
        }
    } catch (const StackOverflow &) {
        ReportSyntaxError("parser stack overflow");
        return 1;
    }
    asm_.statusText = asm_.pass == 1 ? "First Pass Completed" : "Second Pass Completed";
    return 0;
}

void Parser::parseStatement()
{
    const int t = la();
    if (isMnemonic(t)) {
        parseInstruction();
        return;
    }
    switch (t) {
    case T_NAME: parseNameStatement(); return;
    case T_BITSEL: parseBitSelectorStatement(); return;
    case T_ORG: parseOrg(); return;
    case T_CSEG: parseAbsoluteSegment(SegmentType::Code); return;
    case T_XSEG: parseAbsoluteSegment(SegmentType::XData); return;
    case T_DSEG: parseAbsoluteSegment(SegmentType::Data); return;
    case T_ISEG: parseAbsoluteSegment(SegmentType::IData); return;
    case T_BSEG: parseAbsoluteSegment(SegmentType::Bit); return;
    case T_RSEG: {
        const int line = shift().line;
        if (la() != T_NAME)
            return error();
        const std::string name = shift().text;
        std::uint32_t mask = 0;
        const int slot = asm_.segments.FindSegment(name);
        if (slot < 0)
            mask = E_UNDEFINED_SEGMENT;
        else
            asm_.switchToRelocatable(slot + 1);
        asm_.AddLine(KIND_SWITCH, mask, nullptr, line);
        return;
    }
    case T_EXTRN: parseLinkage(true); return;
    case T_PUBLIC: parseLinkage(false); return;
    case T_DB: parseData(false); return;
    case T_DW: parseData(true); return;
    case T_DS: parseReserve(); return;
    case T_DBIT: parseBitReserve(); return;
    case T_ENDWORD: {
        const int line = shift().line;
        asm_.AddLine(KIND_DECLARATION, 0, nullptr, line);
        asm_.leaveSegments();
        return;
    }
    default: error();
    }
}

}  // namespace tovan51v2

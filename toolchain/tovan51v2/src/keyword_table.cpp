/*
 * Decides whether a name is a reserved word and which terminal it stands for. The keyword list is
 * built and checked at compile time, then spread over a hash table of keyword numbers.
 * LookupKeyword folds a name to lower case, hashes it and probes that table, comparing the full
 * text before it accepts a match. Names that cannot be keywords, by length or by character, are
 * turned away before hashing.
 */
#include "keyword_table.h"

#include "terminals.h"

namespace tovan51v2 {

namespace {

constexpr char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Compares text (any case) with a lower-case keyword, byte by byte.
constexpr int compareNoCase(std::string_view text, std::string_view keyword)
{
    const std::size_t n = text.size() < keyword.size() ? text.size() : keyword.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Compared as unsigned, so bytes above 127 rank after the letters whether or not char is
        // signed.
        const unsigned char a = static_cast<unsigned char>(lower(text[i]));
        const unsigned char b = static_cast<unsigned char>(keyword[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    if (text.size() == keyword.size())
        return 0;
    // With an equal common part the shorter text comes first, so "add" sorts before "addc".
    return text.size() < keyword.size() ? -1 : 1;
}

// Several spellings may share a terminal: "extern", "extrn" and "import" all give T_EXTRN. A new
// word goes in at its sorted place, and KeywordCount must grow with it: too many entries do not
// compile, and too few leave an empty text at the end, which fails the order check.
constexpr std::array<Keyword, KeywordCount> makeTable()
{
    return {{
        {"a", T_A},
        {"ab", T_AB},
        {"abs", T_ABS},
        {"acall", T_ACALL},
        {"add", T_ADD},
        {"addc", T_ADDC},
        {"ajmp", T_AJMP},
        {"anl", T_ANL},
        {"at", T_AT},
        {"bit", T_BIT},
        {"bitaddressable", T_BITADDRESSABLE},
        {"bseg", T_BSEG},
        {"c", T_C},
        {"cjne", T_CJNE},
        {"clr", T_CLR},
        {"code", T_CODE},
        {"cpl", T_CPL},
        {"cseg", T_CSEG},
        {"da", T_DA},
        {"data", T_DATA},
        {"db", T_DB},
        {"dbit", T_DBIT},
        {"dec", T_DEC},
        {"div", T_DIV},
        {"djnz", T_DJNZ},
        {"dptr", T_DPTR},
        {"ds", T_DS},
        {"dseg", T_DSEG},
        {"dw", T_DW},
        {"end", T_ENDWORD},
        {"equ", T_EQU},
        {"export", T_PUBLIC},
        {"extern", T_EXTRN},
        {"extrn", T_EXTRN},
        {"high", T_HIGH},
        {"idata", T_IDATA},
        {"import", T_EXTRN},
        {"inblock", T_INBLOCK},
        {"inc", T_INC},
        {"inpage", T_INPAGE},
        {"iseg", T_ISEG},
        {"jb", T_JB},
        {"jbc", T_JBC},
        {"jc", T_JC},
        {"jmp", T_JMP},
        {"jnb", T_JNB},
        {"jnc", T_JNC},
        {"jnz", T_JNZ},
        {"jz", T_JZ},
        {"lcall", T_LCALL},
        {"ljmp", T_LJMP},
        {"low", T_LOW},
        {"mov", T_MOV},
        {"movc", T_MOVC},
        {"movx", T_MOVX},
        {"mul", T_MUL},
        {"nop", T_NOP},
        {"number", T_NUMBERWORD},
        {"org", T_ORG},
        {"orl", T_ORL},
        {"page", T_PAGE},
        {"pc", T_PC},
        {"pop", T_POP},
        {"public", T_PUBLIC},
        {"push", T_PUSH},
        {"ret", T_RET},
        {"reti", T_RETI},
        {"rl", T_RL},
        {"rlc", T_RLC},
        {"rr", T_RR},
        {"rrc", T_RRC},
        {"rseg", T_RSEG},
        {"segment", T_SEGMENT},
        {"set", T_SET},
        {"setb", T_SETB},
        {"shl", T_SHL},
        {"shr", T_SHR},
        {"sjmp", T_SJMP},
        {"subb", T_SUBB},
        {"swap", T_SWAP},
        {"unit", T_UNIT},
        {"xch", T_XCH},
        {"xchd", T_XCHD},
        {"xdata", T_XDATA},
        {"xrl", T_XRL},
        {"xseg", T_XSEG},
    }};
}

constexpr bool sorted(const std::array<Keyword, KeywordCount> &table)
{
    // Equal neighbours fail as well, so a word entered twice stops the build.
    for (std::size_t i = 1; i < table.size(); ++i)
        if (compareNoCase(table[i - 1].text, table[i].text) >= 0)
            return false;
    return true;
}

static_assert(sorted(makeTable()), "the halving search needs the keywords in order");

}  // namespace

// The initializer is a constant expression, so the table is filled before any dynamic
// initialization runs.
const std::array<Keyword, KeywordCount> KeywordTable = makeTable();

namespace {

// Taken from the table, so a longer new keyword widens both the length test and the buffer in
// LookupKeyword. "bitaddressable" sets it to 14 now.
constexpr std::size_t longestKeyword()
{
    std::size_t longest = 0;
    for (const Keyword &k : makeTable())
        longest = k.text.size() > longest ? k.text.size() : longest;
    return longest;
}
constexpr std::size_t kLongestKeyword = longestKeyword();

// Every name the scanner reads is looked up: a table of keyword numbers
// by a hash of the lower-case text, probed in turn.
constexpr std::size_t kSlots = 256;
// The 32-bit FNV-1a hash; the unsigned product wraps by design. It does not fold case itself, so
// the text must already be lower case, or the same word would land in another slot.
constexpr std::uint32_t keywordHash(std::string_view lower)
{
    std::uint32_t hash = 2166136261u;
    for (char c : lower)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

struct KeywordSlots {
    // A byte is enough because the highest number stored is KeywordCount, 86. Past 255 keywords
    // the cast in buildSlots would cut numbers short.
    std::array<std::uint8_t, kSlots> slot{};  // keyword index + 1; 0 empty
};

constexpr KeywordSlots buildSlots()
{
    KeywordSlots slots;
    const auto table = makeTable();
    for (std::size_t k = 0; k < table.size(); ++k) {
        std::size_t at = keywordHash(table[k].text) % kSlots;
        // A taken slot sends the keyword on to the next one, wrapping from 255 to 0. The loop ends
        // because 86 keywords cannot fill 256 slots.
        while (slots.slot[at] != 0)
            at = (at + 1) % kSlots;
        slots.slot[at] = static_cast<std::uint8_t>(k + 1);
    }
    return slots;
}

constexpr KeywordSlots kKeywordSlots = buildSlots();

constexpr bool lettersOnly()
{
    for (const Keyword &k : makeTable())
        for (char c : k.text)
            if (c < 'a' || c > 'z')
                return false;
    return true;
}
static_assert(lettersOnly(), "a name with any other character is taken for no keyword");

}  // namespace

int LookupKeyword(std::string_view text)
{
    // The upper limit also keeps the loop below inside folded.
    if (text.empty() || text.size() > kLongestKeyword)
        return T_NAME;
    // Labels hold digits and '_', which no keyword does.
    char folded[kLongestKeyword];
    // "ADDC" becomes "addc" and goes on to the hash, while "Loop1" leaves at its digit.
    for (std::size_t i = 0; i < text.size(); ++i) {
        folded[i] = lower(text[i]);
        if (folded[i] < 'a' || folded[i] > 'z')
            return T_NAME;
    }
    const std::string_view key(folded, text.size());
    // Probes in the same order as buildSlots. No slot is ever emptied, so the first empty one
    // proves that the word is not in the table.
    for (std::size_t at = keywordHash(key) % kSlots; kKeywordSlots.slot[at] != 0; at = (at + 1) % kSlots) {
        const Keyword &k = KeywordTable[kKeywordSlots.slot[at] - 1u];
        if (k.text == key)
            return k.terminal;
    }
    return T_NAME;
}

}  // namespace tovan51v2

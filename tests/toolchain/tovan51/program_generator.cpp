/*
 * Generates random 8051 programs as two parallel texts, one in the tested assembler's syntax and
 * one in as31's, so that their output can be compared. A first pass lays out the statements, with
 * lengths and addresses taken from a table of instruction forms, and leaves branch targets as a
 * {T} marker. Once the label addresses are known, a second pass picks targets in range, or out of
 * range for branches meant to be rejected, and writes both texts. All choices draw from one seeded
 * engine, so adding, removing or reordering a draw changes what a seed produces from there on.
 */
#include "program_generator.h"

#include <algorithm>
#include <random>

namespace tovan51::testing {
namespace {

// One operand form of an instruction. The length is never checked here but determines the
// addresses of later labels; a wrong one would make branches chosen as in range miss, or the
// reverse.
struct Form {
    const char *mnemonic;
    // {dirA} is a direct address as well, but leaves out the accumulator in the Petrel dialect.
    const char *operands;  // {imm} {imm16} {dir} {bit} {rn} {ri} {rel} {a11} {a16}
    int length;
};

// Every form of the 44 mnemonics.
const Form kForms[] = {
    {"acall", "{a11}", 2},
    {"ajmp", "{a11}", 2},
    {"lcall", "{a16}", 3},
    {"ljmp", "{a16}", 3},
    {"sjmp", "{rel}", 2},
    {"jc", "{rel}", 2},
    {"jnc", "{rel}", 2},
    {"jz", "{rel}", 2},
    {"jnz", "{rel}", 2},
    {"jb", "{bit},{rel}", 3},
    {"jbc", "{bit},{rel}", 3},
    {"jnb", "{bit},{rel}", 3},
    {"add", "a,{imm}", 2},
    {"add", "a,{dir}", 2},
    {"add", "a,{ri}", 1},
    {"add", "a,{rn}", 1},
    {"addc", "a,{imm}", 2},
    {"addc", "a,{dir}", 2},
    {"addc", "a,{ri}", 1},
    {"addc", "a,{rn}", 1},
    {"subb", "a,{imm}", 2},
    {"subb", "a,{dir}", 2},
    {"subb", "a,{ri}", 1},
    {"subb", "a,{rn}", 1},
    {"anl", "a,{imm}", 2},
    {"anl", "a,{dir}", 2},
    {"anl", "a,{ri}", 1},
    {"anl", "a,{rn}", 1},
    {"anl", "{dir},a", 2},
    {"anl", "{dir},{imm}", 3},
    {"anl", "c,{bit}", 2},
    {"anl", "c,/{bit}", 2},
    {"orl", "a,{imm}", 2},
    {"orl", "a,{dir}", 2},
    {"orl", "a,{ri}", 1},
    {"orl", "a,{rn}", 1},
    {"orl", "{dir},a", 2},
    {"orl", "{dir},{imm}", 3},
    {"orl", "c,{bit}", 2},
    {"orl", "c,/{bit}", 2},
    {"xrl", "a,{imm}", 2},
    {"xrl", "a,{dir}", 2},
    {"xrl", "a,{ri}", 1},
    {"xrl", "a,{rn}", 1},
    {"xrl", "{dir},a", 2},
    {"xrl", "{dir},{imm}", 3},
    {"cjne", "a,{imm},{rel}", 3},
    {"cjne", "a,{dir},{rel}", 3},
    {"cjne", "{ri},{imm},{rel}", 3},
    {"cjne", "{rn},{imm},{rel}", 3},
    {"clr", "a", 1},
    {"clr", "c", 1},
    {"clr", "{bit}", 2},
    {"cpl", "a", 1},
    {"cpl", "c", 1},
    {"cpl", "{bit}", 2},
    {"setb", "c", 1},
    {"setb", "{bit}", 2},
    {"da", "a", 1},
    {"rl", "a", 1},
    {"rlc", "a", 1},
    {"rr", "a", 1},
    {"rrc", "a", 1},
    {"swap", "a", 1},
    {"div", "ab", 1},
    {"mul", "ab", 1},
    {"nop", "", 1},
    {"ret", "", 1},
    {"reti", "", 1},
    {"inc", "a", 1},
    {"inc", "{dir}", 2},
    {"inc", "{ri}", 1},
    {"inc", "{rn}", 1},
    {"inc", "dptr", 1},
    {"dec", "a", 1},
    {"dec", "{dir}", 2},
    {"dec", "{ri}", 1},
    {"dec", "{rn}", 1},
    {"djnz", "{rn},{rel}", 2},
    {"djnz", "{dir},{rel}", 3},
    {"jmp", "@a+dptr", 1},
    {"mov", "a,{imm}", 2},
    {"mov", "a,{dirA}", 2},
    {"mov", "a,{ri}", 1},
    {"mov", "a,{rn}", 1},
    {"mov", "{dir},a", 2},
    {"mov", "{dir},{imm}", 3},
    {"mov", "{dir},{ri}", 2},
    {"mov", "{dir},{rn}", 2},
    {"mov", "{dir},{dir}", 3},
    {"mov", "{ri},a", 1},
    {"mov", "{ri},{imm}", 2},
    {"mov", "{ri},{dir}", 2},
    {"mov", "{rn},a", 1},
    {"mov", "{rn},{imm}", 2},
    {"mov", "{rn},{dir}", 2},
    {"mov", "c,{bit}", 2},
    {"mov", "{bit},c", 2},
    {"mov", "dptr,{imm16}", 3},
    {"movc", "a,@a+dptr", 1},
    {"movc", "a,@a+pc", 1},
    {"movx", "a,@dptr", 1},
    {"movx", "a,{ri}", 1},
    {"movx", "@dptr,a", 1},
    {"movx", "{ri},a", 1},
    {"push", "{dir}", 2},
    {"pop", "{dir}", 2},
    {"xch", "a,{dir}", 2},
    {"xch", "a,{ri}", 1},
    {"xch", "a,{rn}", 1},
    {"xchd", "a,{ri}", 1},
};
// An index below this count identifies a form both in formsUsed and in the list from
// instructionForms, so the table's order ties the two together.
constexpr int kFormCount = sizeof kForms / sizeof kForms[0];

// The names are kept in lower case; directNotAccumulator compares them with "acc" before any
// change of case.
const char *const kDirectNames[] = {"acc", "b",    "psw",  "sp",    "dpl",    "dph",    "p0",  "p1",   "p2",
                                    "p3",  "tcon", "tmod", "th0",   "th1",    "tl0",    "tl1", "scon", "sbuf",
                                    "ie",  "ip",   "pcon", "t2con", "rcap2l", "rcap2h", "tl2", "th2"};
// The Petrel list below is this one without the alternate names of the port 3 pins, rd to rxd.
const char *const kBitNames[] = {"cy",  "ac",  "f0",  "rs1", "rs0", "ov",   "p",    "tf1", "tr1", "tf0", "tr0",
                                 "ie1", "it1", "ie0", "it0", "sm0", "sm1",  "sm2",  "ren", "tb8", "rb8", "ti",
                                 "ri",  "ea",  "es",  "et1", "ex1", "et0",  "ex0",  "ps",  "pt1", "px1", "pt0",
                                 "px0", "rd",  "wr",  "t1",  "t0",  "int1", "int0", "txd", "rxd"};
// The bit names the stand-alone IDE's assembler knows.
const char *const kPetrelBitNames[] = {"cy",  "ac",  "f0",  "rs1", "rs0", "ov",  "p",   "tf1", "tr1",
                                       "tf0", "tr0", "ie1", "it1", "ie0", "it0", "sm0", "sm1", "sm2",
                                       "ren", "tb8", "rb8", "ti",  "ri",  "ea",  "es",  "et1", "ex1",
                                       "et0", "ex0", "ps",  "pt1", "px1", "pt0", "px0"};
// These registers lie at addresses divisible by 8, which makes them bit-addressable on the 8051,
// so any suffix from .0 to .7 is valid.
const char *const kBitRegisters[] = {"acc", "b", "psw", "p0", "p1", "p2", "p3", "tcon", "scon", "ie", "ip"};
constexpr int kEquCount = 5;

// How far a branch reaches: 128 bytes back to 127 ahead, the 2K page of the next instruction, or
// the whole code space.
enum class Target { None, Relative, Absolute11, Absolute16 };

// One source line in both syntaxes, held back until the targets can be filled in. The address is
// set only for statements that produce bytes.
struct Statement {
    std::string ours;  // without the target
    std::string as31;
    int length = 0;
    std::uint32_t address = 0;
    int line = 0;
    Target target = Target::None;
    bool reject = false;
    std::string label;  // empty for org and comment lines
};

class Generator {
public:
    Generator(std::uint32_t seed, const GeneratorOptions &options) : random_(seed), options_(options) {}

    GeneratedProgram run()
    {
        GeneratedProgram program;
        std::vector<Statement> statements;
        // The equates come first, so byteValue may use any of the names k0 to k4 without a forward
        // reference.
        for (int i = 0; i < kEquCount; ++i) {
            equValues_[i] = pick(0, 255);
            Statement s;
            s.ours = options_.prefix + "k" + std::to_string(i) + "\tequ\t" + std::to_string(equValues_[i]);
            s.as31 = "\t.equ\t" + options_.prefix + "k" + std::to_string(i) + ", " + std::to_string(equValues_[i]);
            statements.push_back(s);
        }
        std::uint32_t address = options_.gaps ? static_cast<std::uint32_t>(pick(0, 0x900)) : 0;
        statements.push_back(org(address));
        for (int i = 0; i < options_.statements; ++i) {
            // About one statement in 41 is preceded by a jump of 1 to 300 bytes. Addresses only
            // ever grow, which the binary search in targetFor relies on.
            if (options_.gaps && pick(0, 40) == 0) {
                address += static_cast<std::uint32_t>(pick(1, 300));
                statements.push_back(org(address));
            }
            Statement s = pick(0, 9) == 0 ? data() : instruction(program.formsUsed);
            // Each instruction and data statement gets a label of its own, so any of them can
            // serve as a branch target.
            s.label = options_.prefix + "L" + std::to_string(labelCount_++);
            s.address = address;
            address += static_cast<std::uint32_t>(s.length);
            statements.push_back(s);
            if (options_.commentEvery > 0 && (i + 1) % options_.commentEvery == 0) {
                Statement comment;
                comment.ours = comment.as31 = "; " + std::to_string(i) + " statements so far";
                statements.push_back(comment);
            }
        }
        // Each statement becomes exactly one line in both texts, so its position plus one is its
        // line number. This has to wait until the org and comment lines are in place.
        for (std::size_t i = 0; i < statements.size(); ++i)
            statements[i].line = static_cast<int>(i) + 1;
        // Has to come before the targets are chosen, because targetFor reads the reject flag.
        chooseRejects(statements);
        // Holds pointers into statements, which therefore must not grow or be reordered from here
        // on.
        std::vector<const Statement *> labelled;
        for (const Statement &s : statements) {
            if (!s.label.empty())
                labelled.push_back(&s);
        }
        for (Statement &s : statements) {
            std::string target = s.target == Target::None ? "" : targetFor(s, labelled);
            if (s.reject)
                program.rejectedLines.insert(s.line);
            std::string prefix = s.label.empty() ? "" : s.label + ":";
            program.ours += prefix + substituteTarget(s.ours, target) + "\n";
            program.as31 += prefix + substituteTarget(s.as31, target) + "\n";
        }
        return program;
    }

private:
    // Both bounds are included. The standard leaves open how the distribution maps the engine's
    // output, so the same seed may give another program with a different standard library.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    template <typename T, std::size_t N> const T &choose(const T (&items)[N])
    {
        return items[pick(0, static_cast<int>(N) - 1)];
    }

    // Puts one text in four into capitals. It is applied to mnemonics, registers and predefined
    // names, not to labels or equates, which appear as they were defined.
    std::string casing(std::string text)
    {
        if (pick(0, 3) == 0)
            std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
        return text;
    }

    // A number in one of the notations both assemblers read.
    std::string number(int value)
    {
        static const char digits[] = "0123456789ABCDEF";
        auto inBase = [&](int base) {
            std::string out;
            int v = value;
            // The loop runs at least once, so that 0 gives "0" and not an empty string.
            do {
                out.insert(out.begin(), digits[v % base]);
                v /= base;
            } while (v > 0);
            return out;
        };
        // Hex numbers get a leading 0, since FFh would read as a name where 0FFh is a number. Two
        // of the six draws fall to the default, making plain decimal the most frequent.
        switch (pick(0, 5)) {
        case 0: return "0" + inBase(16) + (pick(0, 1) ? "h" : "H");
        case 1: return inBase(2) + "b";
        case 2: return inBase(8) + "o";
        case 3: return inBase(10) + "d";
        default: return inBase(10);
        }
    }

    // A byte value, sometimes as an expression, an EQU name or a character.
    std::string byteValue()
    {
        int value = pick(0, 255);
        // The ranges keep each expression within a byte: the sum is at most 100 + 155 = 255, the
        // product at most (15 + 15) * 7 = 210, and the difference at least 100 - 100 = 0.
        switch (pick(0, 9)) {
        case 0: {
            int k = pick(0, kEquCount - 1);
            return options_.prefix + "k" + std::to_string(k);
        }
        case 1: {
            int a = pick(0, 100);
            return number(a) + "+" + number(pick(0, 155));
        }
        case 2: {
            int a = pick(1, 15);
            int b = pick(1, 15);
            return "(" + number(a) + "+" + number(b) + ")*" + number(pick(1, 7));
        }
        case 3: {
            int a = pick(100, 255);
            return number(a) + "-" + number(pick(0, 100));
        }
        case 4: {
            static const char letters[] = "ABCXYZabcxyz0189";
            // The array holds 16 characters and the terminator; the index stops at 15 so that the
            // terminator is not drawn.
            return std::string("'") + letters[pick(0, 15)] + "'";
        }
        default: return number(value);
        }
    }

    std::string direct()
    {
        if (pick(0, 2) == 0)
            return casing(choose(kDirectNames));
        return byteValue();
    }

    bool petrel() const { return options_.dialect == Dialect::Petrel; }

    // A direct address other than ACC's, which the stand-alone IDE's
    // assembler refuses as MOV A's source.
    std::string directNotAccumulator()
    {
        if (pick(0, 2) == 0) {
            const char *name;
            do
                name = choose(kDirectNames);
            while (std::string(name) == "acc");
            return casing(name);
        }
        // E0h is the accumulator's own address, so it is drawn again. The value is written as a
        // plain number, because an expression or an equate from byteValue could also come to E0h.
        int value;
        do
            value = pick(0, 255);
        while (value == 0xE0);
        return number(value);
    }

    std::string bit()
    {
        switch (pick(0, 2)) {
        case 0: return casing(petrel() ? choose(kPetrelBitNames) : choose(kBitNames));
        case 1: return casing(std::string(choose(kBitRegisters)) + "." + std::to_string(pick(0, 7)));
        default: return number(pick(0, 255));
        }
    }

    // Copies the template and replaces each placeholder in braces with a random operand. A branch
    // operand only sets the target kind and leaves a marker: "{rn},{rel}" may become "r3,{T}" with
    // Target::Relative. Forms have at most one such operand, so a single target is enough.
    std::string expand(const std::string &templ, Target &target)
    {
        std::string out;
        for (std::size_t i = 0; i < templ.size();) {
            if (templ[i] != '{') {
                out += templ[i++];
                continue;
            }
            std::size_t close = templ.find('}', i);
            std::string kind = templ.substr(i + 1, close - i - 1);
            i = close + 1;
            if (kind == "imm")
                out += "#" + byteValue();
            else if (kind == "imm16")
                out += "#" + number(pick(0, 0xFFFF));
            else if (kind == "dir")
                out += direct();
            else if (kind == "dirA")
                out += petrel() ? directNotAccumulator() : direct();
            else if (kind == "bit")
                out += bit();
            else if (kind == "rn")
                out += casing("r" + std::to_string(pick(0, 7)));
            else if (kind == "ri")
                out += casing("@r" + std::to_string(pick(0, 1)));
            else {
                // The last case takes any name not handled above, so a misspelt placeholder in the
                // table would silently become a 16-bit target.
                target = kind == "rel" ? Target::Relative : kind == "a11" ? Target::Absolute11 : Target::Absolute16;
                out += "{T}";
            }
        }
        return out;
    }

    Statement instruction(std::vector<int> &used)
    {
        int index = pick(0, kFormCount - 1);
        used.push_back(index);
        const Form &form = kForms[index];
        Statement s;
        std::string operands = expand(form.operands, s.target);
        s.ours = "\t" + casing(form.mnemonic) + (operands.empty() ? "" : "\t" + operands);
        // Instructions read the same in both syntaxes; only equates, data and org lines need
        // separate texts.
        s.as31 = s.ours;
        s.length = form.length;
        return s;
    }

    Statement data()
    {
        Statement s;
        std::string items;
        std::string as31Items;
        if (pick(0, 1) == 0) {
            int count = pick(1, 4);
            for (int i = 0; i < count; ++i) {
                const std::string comma = i ? "," : "";
                if (pick(0, 4) == 0) {
                    std::string text;
                    int chars = pick(1, 6);
                    // Only lower-case letters are used, so a string never contains a quote or an
                    // escape, and its length in bytes equals its character count.
                    for (int c = 0; c < chars; ++c)
                        text += static_cast<char>('a' + pick(0, 25));
                    items += comma + (petrel() ? "'" + text + "'" : "\"" + text + "\"");
                    as31Items += comma + "\"" + text + "\"";
                    s.length += chars;
                } else {
                    const std::string value = byteValue();
                    items += comma + value;
                    as31Items += comma + value;
                    s.length += 1;
                }
            }
            s.ours = "\tdb\t" + items;
            s.as31 = "\t.byte\t" + as31Items;
        } else {
            int count = pick(1, 3);
            for (int i = 0; i < count; ++i) {
                const std::string comma = i ? "," : "";
                // Drawn once, so that both texts stand for the same two bytes. For Petrel, 1234h
                // is written as 3412h on the as31 side; the two may also use different notations.
                const int value = pick(0, 0xFFFF);
                const std::string text = number(value);
                items += comma + text;
                // The stand-alone IDE's words are low byte first, as31's high byte first.
                as31Items += comma + (petrel() ? number(((value & 0xFF) << 8) | (value >> 8)) : text);
            }
            s.ours = "\tdw\t" + items;
            s.as31 = "\t.word\t" + as31Items;
            s.length = 2 * count;
        }
        return s;
    }

    // Sets no length and no label, so an org line takes no part in the choice of targets.
    Statement org(std::uint32_t address)
    {
        Statement s;
        std::string value = number(static_cast<int>(address));
        s.ours = "\torg\t" + value;
        s.as31 = "\t.org\t" + value;
        return s;
    }

    void chooseRejects(std::vector<Statement> &statements)
    {
        std::vector<Statement *> branches;
        for (Statement &s : statements) {
            // Targets of 16 bits are left out, because they reach all of the code space and cannot
            // be out of range.
            if (s.target == Target::Relative || s.target == Target::Absolute11)
                branches.push_back(&s);
        }
        // The same branch may be drawn twice, so rejectedBranches is an upper limit, and without
        // short branches nothing is rejected.
        for (int i = 0; i < options_.rejectedBranches && !branches.empty(); ++i)
            branches[static_cast<std::size_t>(pick(0, static_cast<int>(branches.size()) - 1))]->reject = true;
    }

    // A label (or, when none fits, a number) in range of the branch, or
    // out of it for a rejected one.
    std::string targetFor(const Statement &s, const std::vector<const Statement *> &labelled)
    {
        // Both short kinds are measured from the instruction after the branch. An ajmp at 07FEh
        // has its next instruction at 0800h, so it reaches 0800h to 0FFFh and not its own page.
        const std::uint32_t next = s.address + static_cast<std::uint32_t>(s.length);
        auto fits = [&](std::uint32_t target) {
            // The 128 is added to the target, not taken from next, which would wrap around in
            // unsigned arithmetic near address 0.
            if (s.target == Target::Relative)
                return target + 128 >= next && target <= next + 127;
            if (s.target == Target::Absolute11)
                return (target & 0xF800) == (next & 0xF800);
            return true;
        };
        // Labels are in address order: look only near the branch.
        auto lower = std::lower_bound(labelled.begin(), labelled.end(), next < 2048 ? 0 : next - 2048,
                                      [](const Statement *a, std::uint32_t v) { return a->address < v; });
        std::vector<const Statement *> candidates;
        for (auto it = lower; it != labelled.end() && (*it)->address <= next + 2048; ++it) {
            // Keeps labels in reach for a normal branch and labels out of reach for a rejected
            // one.
            if (fits((*it)->address) != s.reject)
                candidates.push_back(*it);
        }
        if (s.target == Target::Absolute16 && pick(0, 3) == 0)
            return number(pick(0, 0xFFFF));
        // One time in five a number is used even though labels fit, so that numeric targets are
        // exercised too.
        if (!candidates.empty() && pick(0, 4) != 0)
            return candidates[static_cast<std::size_t>(pick(0, static_cast<int>(candidates.size()) - 1))]->label;
        std::uint32_t target;
        // A normal relative target is next - 128 to next + 127. It is clamped before the 128 is
        // subtracted, to avoid going below zero: with next at 10 and a draw of 0, 10 becomes 128
        // and the target 0. A rejected one starts at next + 128, the first address out of reach.
        // For 11-bit targets, flipping bit 11 moves a rejected one to the neighbouring page.
        if (s.target == Target::Relative)
            target = s.reject
                ? next + 128 + static_cast<std::uint32_t>(pick(0, 200))
                : std::clamp<std::uint32_t>(next + static_cast<std::uint32_t>(pick(0, 255)), 128, 0xFFFF + 128) - 128;
        else if (s.target == Target::Absolute11)
            target = ((next & 0xF800) ^ (s.reject ? 0x800u : 0u)) | static_cast<std::uint32_t>(pick(0, 0x7FF));
        else
            target = static_cast<std::uint32_t>(pick(0, 0xFFFF));
        return number(static_cast<int>(target & 0xFFFF));
    }

    static std::string substituteTarget(std::string text, const std::string &target)
    {
        // Text without a marker comes back unchanged, which is how org, data and comment lines
        // pass through.
        std::size_t at = text.find("{T}");
        if (at != std::string::npos)
            text.replace(at, 3, target);
        return text;
    }

    std::mt19937 random_;
    GeneratorOptions options_;
    int equValues_[kEquCount] = {};
    // Counts up over the whole program, which keeps the label names unique.
    int labelCount_ = 0;
};

}  // namespace

GeneratedProgram generateProgram(std::uint32_t seed, const GeneratorOptions &options)
{
    // A new generator for each call, so no engine state or label count carries over from one
    // program to the next.
    return Generator(seed, options).run();
}

const std::vector<std::string> &instructionForms()
{
    // Built once, on the first call, and in table order, so that entry i describes the form that
    // formsUsed records as i. A form without operands, such as nop, keeps a trailing space.
    static const std::vector<std::string> forms = [] {
        std::vector<std::string> out;
        for (const Form &f : kForms)
            out.push_back(std::string(f.mnemonic) + " " + f.operands);
        return out;
    }();
    return forms;
}

}  // namespace tovan51::testing

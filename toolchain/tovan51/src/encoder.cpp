/*
 * Turns one 8051 instruction into opcode and operand bytes. encode() checks the operand count
 * against a table, then encodeOperands() classifies the texts and branches by mnemonic to helpers
 * that choose the operand forms. Successful paths end in emit(), which looks up the opcode, places
 * the bytes and takes the length from the instruction set. Expression values pass through value(),
 * and all steps share result_, which gathers errors and the unresolved flag. A quiet Encoder runs
 * the same path without evaluating or reporting, to learn only the shape of a line with too many
 * operands.
 */
#include "encoder.h"

#include "error_bits.h"
#include "expression.h"
#include "messenger.h"
#include "operand.h"

#include <array>
#include <initializer_list>
#include <optional>

namespace tovan51 {
namespace {

using isa51::Mnemonic;
using Form = isa51::Form;
using IsaOperand = isa51::Operand;

// How many operands a mnemonic takes and what too few or too many give.
struct OperandCount {
    int min;
    int max;
    std::string_view fewText;  // sent with "Operand Expected"
    std::uint16_t manyBit;
    std::string_view manyText;
    int fewLength;  // bytes taken with too few operands
};

// Given to fail(), an empty text records the error bit and sends no message.
constexpr std::string_view kNoText;

// The families of mnemonics and their operand counts.
constexpr auto kOperandCounts = [] {
    using enum Mnemonic;
    // Mnemonics in no family keep zero counts, so without operands they reach the default case of
    // encodeOperands().
    std::array<OperandCount, isa51::kMnemonicCount> table{};
    auto family = [&](std::initializer_list<Mnemonic> members, OperandCount count) {
        for (Mnemonic m : members)
            table[static_cast<std::size_t>(m)] = count;
    };
    family({NOP, RET, RETI}, {0, 0, kNoText, UnexpectedOperands, kTextUnexpectedOperand, 1});
    family({DA, RL, RLC, RR, RRC, SWAP, DIV, MUL},
           {1, 1, kTextOperandExpected, UnexpectedOperands, kTextUnexpectedOperand, 1});
    // The only form is a direct address, so the length with too few operands is already known:
    // opcode plus address byte.
    family({PUSH, POP}, {1, 1, kTextOperandExpected, TooManyOperands, kNoText, 2});
    family({ADD, ADDC, SUBB, ANL, ORL, XRL, XCH, XCHD}, {2, 2, kTextOperandExpected, TooManyOperands, kNoText, 1});
    family({INC, DEC, CLR, CPL, SETB, JMP}, {1, 1, kTextOperandExpected, TooManyOperands, kTextTooManyOperands, 1});
    family({LCALL, LJMP}, {1, 1, kTextOperandExpected, TooManyOperands, kTextTooManyOperands, 3});
    family({ACALL, AJMP, SJMP, JC, JNC, JZ, JNZ},
           {1, 1, kTextOperandExpected, TooManyOperands, kTextTooManyOperands, 2});
    family({JB, JBC, JNB}, {2, 2, kTextOperandExpected, TooManyOperands, kTextTooManyOperands, 3});
    // With too few operands cjne and djnz set the error bit but send no message.
    family({CJNE}, {3, 3, kNoText, TooManyOperands, kNoText, 3});
    // Length 2 fits djnz with a register; encode() raises it to 3 when the one operand given is
    // something else.
    family({DJNZ}, {2, 2, kNoText, TooManyOperands, kNoText, 2});
    family({MOV, MOVC, MOVX}, {2, 2, kTextOperandExpected, TooManyOperands, kTextTooManyOperands, 1});
    return table;
}();

// The operand of a form whose value is not written: A, C, registers ...
std::optional<Form> fixedForm(const Operand &op)
{
    static constexpr struct {
        OperandKind kind;
        IsaOperand form;
    } kFixed[] = {
        {OperandKind::A, IsaOperand::A},
        {OperandKind::C, IsaOperand::C},
        {OperandKind::AB, IsaOperand::AB},
        {OperandKind::Dptr, IsaOperand::DPTR},
        {OperandKind::AtDptr, IsaOperand::AtDPTR},
        {OperandKind::AtAPlusDptr, IsaOperand::AtAPlusDPTR},
        {OperandKind::AtAPlusPc, IsaOperand::AtAPlusPC},
        {OperandKind::AtR, IsaOperand::AtRi},
        {OperandKind::Register, IsaOperand::Rn},
    };
    for (const auto &fixed : kFixed) {
        // The register number travels in the Form, so that the opcode lookup in emit() can tell r0
        // from r1.
        if (fixed.kind == op.kind)
            return Form{fixed.form, static_cast<std::uint8_t>(op.reg)};
    }
    // Callers that dereference the result unchecked must have tested for one of the kinds above
    // first.
    return std::nullopt;
}

// One operand of the instruction being built: its form and, for the forms
// that take bytes, its value (a byte, a 16-bit value, an 11-bit target or a
// relative displacement).
struct Field {
    Form form;
    // A displacement is kept as its low byte, so -2 is stored as 0xFE.
    std::uint32_t value = 0;
};

// Serves one instruction: result_ is not reset between calls, so each line needs a new Encoder.
class Encoder {
public:
    Encoder(Mnemonic mnemonic, std::uint16_t address, ExpressionEvaluator &evaluator, const Messenger &messenger,
            bool quiet)
        : mnemonic_(mnemonic), address_(address), evaluator_(evaluator), messenger_(messenger), quiet_(quiet)
    {
    }

    Encoding encode(const Operands &ops)
    {
        const OperandCount &count = kOperandCounts[static_cast<std::size_t>(mnemonic_)];
        // Nothing is evaluated here; the line gets only its error and a length from the table, so
        // that later addresses stay in place.
        if (ops.count < count.min) {
            fail(OperandExpected, count.fewText);
            result_.length = count.fewLength;
            // "djnz 30h" without a target takes 3 bytes, since the direct form holds an address
            // byte as well; "djnz r2" stays at 2.
            if (mnemonic_ == Mnemonic::DJNZ && ops.count == 1 &&
                classifyOperand(ops.text[0]).kind != OperandKind::Register)
                result_.length = 3;
        } else if (ops.count > count.max) {
            fail(count.manyBit, count.manyText);
            // The operands the mnemonic takes decide the length.
            Operands allowed = ops;
            // Lowering the count makes the nested encode() pass the count test, so the recursion
            // goes one level deep. For "inc a,b" the count 2 becomes 1 and the shape is that of
            // "inc a".
            allowed.count = count.max;
            // The quiet Encoder reads every expression as 0 and reports nothing, so the line keeps
            // just the count error. Only length and bytes are taken over, not the unresolved or
            // emits flags.
            Encoding shape = Encoder(mnemonic_, address_, evaluator_, messenger_, true).encode(allowed);
            result_.length = shape.length;
            result_.bytes = shape.bytes;
        } else {
            encodeOperands(ops);
        }
        return result_;
    }

private:
    void fail(std::uint16_t bit, std::string_view text = kNoText)
    {
        // Must come before both effects below, or the shape run in encode() would send messages
        // for operands already refused.
        if (quiet_)
            return;
        // Bits accumulate, so one line can carry several errors.
        result_.errors |= bit;
        if (!text.empty())
            messenger_.send(text);
    }

    // The instruction of these operand forms; every form the encoders build
    // exists in the instruction set.
    void emit(std::initializer_list<Field> fields)
    {
        // Three is enough because no caller passes more fields than cjne does.
        Form forms[3];
        std::size_t n = 0;
        for (const Field &field : fields)
            forms[n++] = field.form;
        std::uint8_t opcode = isa51::findOpcode(mnemonic_, std::span<const Form>(forms, n)).value_or(0);
        // The opcode goes in before the operands because acall and ajmp carry the top three bits
        // of their target in the first byte.
        isa51::placeOpcode(opcode, result_.bytes.data());
        int i = 0;
        // Fields are numbered in source order, fixed forms such as A included, so the index
        // matches the operand position in the forms looked up above.
        for (const Field &field : fields)
            isa51::placeOperand(opcode, i++, static_cast<int>(field.value), result_.bytes.data());
        // The length depends on the forms alone, so it is right even when a value was unresolved
        // and stored as 0.
        result_.length = isa51::entry(opcode).length;
    }

    // A form error that leaves the line its length and no usable bytes.
    void illegal(int length, std::string_view text = kNoText)
    {
        fail(IllegalOperand, text);
        result_.length = length;
    }

    // A form the accumulator instructions lack: left for pass 2, which
    // reports it as unresolved; the line takes 2 bytes and gives none.
    void unresolvedForm()
    {
        result_.unresolved = true;
        // Unlike illegal(), this sets no error bit and marks the line as having no bytes to give.
        result_.emits = false;
        result_.length = 2;
    }

    // Gives 0 whenever there is no usable value, so the caller can still emit an instruction of
    // the right length. The reason is left in result_: an error bit or the unresolved flag.
    std::uint32_t value(std::string_view expr, std::uint32_t limit)
    {
        if (quiet_)
            return 0;
        EvalResult r = evaluator_.evaluate(expr);
        if (r.status == EvalStatus::Error) {
            fail(IllegalOperand);
            return 0;
        }
        // A value above the limit counts as unresolved, not as an error. With limit 0xFF, "100h"
        // is 256 and is refused; "0-1" wraps to 4294967295 and is refused too.
        if (!r.ok() || r.value > limit) {
            result_.unresolved = true;
            return 0;
        }
        return r.value;
    }

    Field direct(std::string_view expr) { return {Form{IsaOperand::Direct}, value(expr, 0xFF)}; }
    Field bit(std::string_view expr) { return {Form{IsaOperand::Bit}, value(expr, 0xFF)}; }
    Field notBit(std::string_view expr) { return {Form{IsaOperand::NotBit}, value(expr, 0xFF)}; }
    Field immediate(std::string_view expr) { return {Form{IsaOperand::Immediate}, value(expr, 0xFF)}; }
    Field immediate16(std::string_view expr) { return {Form{IsaOperand::Immediate16}, value(expr, 0xFFFF)}; }
    Field address16(std::string_view expr) { return {Form{IsaOperand::Addr16}, value(expr, 0xFFFF)}; }

    // The cast wraps at 64 KB: a 2-byte instruction at 0xFFFE is followed by address 0.
    std::uint16_t nextAddress(int length) const { return static_cast<std::uint16_t>(address_ + length); }

    // A relative target, measured from the instruction after this one.
    Field relative(std::string_view expr, int length)
    {
        // An earlier operand, such as the bit of jb, may have set the flag already. It is put
        // aside so that the test below sees this target alone, and merged back at the end.
        bool wasUnresolved = result_.unresolved;
        result_.unresolved = false;
        std::uint32_t target = value(expr, 0xFFFF);
        Field field{Form{IsaOperand::Rel}, 0};
        // An unresolved target reads as 0, and measuring to that would report a branch error that
        // means nothing.
        if (!quiet_ && !result_.unresolved) {
            // The difference is taken in 16 bits and then read as signed. From next address 0x0102
            // to target 0x0100 it is 0xFFFE, which is -2; from 0xFFF0 to 0x0005 it is 21, across
            // the end of memory.
            auto offset = static_cast<std::int16_t>(static_cast<std::uint16_t>(target - nextAddress(length)));
            if (offset < -128 || offset > 127)
                fail(BranchOutOfBounds, kTextBranchTooFar);
            else
                field.value = static_cast<std::uint8_t>(offset);
        }
        result_.unresolved = result_.unresolved || wasUnresolved;
        return field;
    }

    // An 11-bit target: it must lie in the 2 KB block of the next instruction.
    Field absolute11(std::string_view expr)
    {
        // The flag is saved and merged as in relative(), so the reach test judges only a target
        // that has a value.
        bool wasUnresolved = result_.unresolved;
        result_.unresolved = false;
        std::uint32_t target = value(expr, 0xFFFF);
        // The block is that of the following instruction: an ajmp at 0x07FE has next address
        // 0x0800, so it reaches 0x0800 to 0x0FFF and not its own block.
        if (!quiet_ && !result_.unresolved && !isa51::addr11Reaches(nextAddress(2), static_cast<std::uint16_t>(target)))
            fail(BranchOutOfBounds);
        result_.unresolved = result_.unresolved || wasUnresolved;
        return {Form{IsaOperand::Addr11}, target};
    }

    // Relies on encode() having checked the count, so each raw text a case reads is one the line
    // gave.
    void encodeOperands(const Operands &ops)
    {
        using enum Mnemonic;
        // The count is tested, not the text, because a shape run still holds the dropped operands
        // in ops.text.
        const Operand a = ops.count > 0 ? classifyOperand(ops.text[0]) : Operand{};
        const Operand b = ops.count > 1 ? classifyOperand(ops.text[1]) : Operand{};
        const std::string_view rawA = ops.text[0];
        const std::string_view rawB = ops.text[1];
        const std::string_view rawC = ops.text[2];
        switch (mnemonic_) {
        case NOP:
        case RET:
        case RETI: return emit({});
        case DA:
        case RL:
        case RLC:
        case RR:
        case RRC:
        case SWAP: return only(a, OperandKind::A, IsaOperand::A);
        case DIV:
        case MUL: return only(a, OperandKind::AB, IsaOperand::AB);
        case PUSH:
        case POP: return emit({direct(rawA)});
        case ADD:
        case ADDC:
        case SUBB:
        case ANL:
        case ORL:
        case XRL:
        case XCH:
        case XCHD: return arithmetic(a, b);
        case INC:
        case DEC: return increment(a, rawA);
        case LCALL:
        case LJMP: return emit({address16(rawA)});
        case ACALL:
        case AJMP: return emit({absolute11(rawA)});
        case SJMP:
        case JC:
        case JNC:
        case JZ:
        // The 2 is the full instruction length, opcode and displacement, from which the target is
        // measured.
        case JNZ: return emit({relative(rawA, 2)});
        case JB:
        case JBC:
        case JNB: {
            Field tested = bit(rawA);
            return emit({tested, relative(rawB, 3)});
        }
        case CLR:
        case CPL:
        case SETB:
            // "setb a" has no accumulator form and goes on to bit(), where the text is evaluated
            // like any other address.
            if (a.kind == OperandKind::C || (a.kind == OperandKind::A && mnemonic_ != SETB))
                return emit({{*fixedForm(a)}});
            return emit({bit(rawA)});
        case CJNE: return compareJump(a, b, rawB, rawC);
        case DJNZ:
            // The two forms differ in length, 2 and 3 bytes, so the displacement is measured from
            // different next addresses.
            if (a.kind == OperandKind::Register)
                return emit({{*fixedForm(a)}, relative(rawB, 2)});
            else {
                Field counter = direct(rawA);
                return emit({counter, relative(rawB, 3)});
            }
        case JMP:
            if (a.kind != OperandKind::AtAPlusDptr)
                return illegal(1);
            return emit({{Form{IsaOperand::AtAPlusDPTR}}});
        case MOV: return move(a, b, rawA, rawB);
        case MOVC:
            if (a.kind != OperandKind::A)
                return illegal(1, kTextIllegalOperand);
            // Here only the error bit is set; the message is sent just for a wrong first operand.
            if (b.kind != OperandKind::AtAPlusDptr && b.kind != OperandKind::AtAPlusPc)
                return illegal(1);
            return emit({{Form{IsaOperand::A}}, {*fixedForm(b)}});
        case MOVX: return moveExternal(a, b);
        default: return illegal(1);
        }
    }

    // da, rl, ..., mul, div: one fixed operand.
    void only(const Operand &a, OperandKind required, IsaOperand form)
    {
        if (a.kind != required)
            return illegal(1, kTextIllegalOperand);
        emit({{Form{form}}});
    }

    // Sorted by first operand: A takes any source the instruction set has, C takes a bit for anl
    // and orl, and an address takes A or an immediate for the logic mnemonics. Whatever matches
    // none of these falls to the end.
    void arithmetic(const Operand &a, const Operand &b)
    {
        using enum Mnemonic;
        const bool exchange = mnemonic_ == XCH || mnemonic_ == XCHD;
        const bool logic = mnemonic_ == ANL || mnemonic_ == ORL || mnemonic_ == XRL;
        const Field accumulator{Form{IsaOperand::A}};
        if (a.kind == OperandKind::A) {
            // This early return matters for xch and xchd, which would otherwise reach illegal(1)
            // and take 1 byte instead of 2.
            if (b.kind == OperandKind::RegisterAbove7)
                return unresolvedForm();
            std::optional<Form> form;
            if (b.kind == OperandKind::Immediate)
                form = Form{IsaOperand::Immediate};
            else if (b.kind == OperandKind::Expression)
                form = Form{IsaOperand::Direct};
            else
                form = fixedForm(b);
            // Asks whether the form exists before evaluating anything. "xch a,#5" has no opcode,
            // so its expression is never read and the line falls through to illegal(1).
            if (form && isa51::findOpcode(mnemonic_, {accumulator.form, *form})) {
                Field source = b.kind == OperandKind::Immediate ? immediate(b.expr)
                    : b.kind == OperandKind::Expression         ? direct(b.expr)
                                                                : Field{*form};
                return emit({accumulator, source});
            }
        } else if (a.kind == OperandKind::C && (mnemonic_ == ANL || mnemonic_ == ORL)) {
            if (b.kind == OperandKind::NotBit)
                return emit({{Form{IsaOperand::C}}, notBit(b.expr)});
            // Tested after the negated bit, which has opcodes of its own.
            if (isAddressExpression(b))
                return emit({{Form{IsaOperand::C}}, bit(b.expr)});
        } else if (logic && isAddressExpression(a)) {
            if (b.kind == OperandKind::A) {
                Field target = direct(a.expr);
                return emit({target, accumulator});
            }
            if (b.kind == OperandKind::Immediate) {
                Field target = direct(a.expr);
                return emit({target, immediate(b.expr)});
            }
        }
        // The exchange mnemonics report an error at once; the others are left unresolved for pass
        // 2.
        if (exchange)
            return illegal(1);
        unresolvedForm();
    }

    // inc, dec: any operand but the fixed forms is a direct address.
    void increment(const Operand &a, std::string_view raw)
    {
        // "inc dptr" exists but "dec dptr" does not, so the latter is evaluated as a direct
        // address below.
        if (a.kind == OperandKind::A || a.kind == OperandKind::AtR || a.kind == OperandKind::Register ||
            (a.kind == OperandKind::Dptr && mnemonic_ == Mnemonic::INC))
            return emit({{*fixedForm(a)}});
        emit({direct(raw)});
    }

    void compareJump(const Operand &a, const Operand &b, std::string_view rawB, std::string_view rawC)
    {
        Field compared;
        // With A, anything but an immediate is evaluated as a direct address; the other first
        // operands accept only an immediate.
        if (a.kind == OperandKind::A)
            compared = b.kind == OperandKind::Immediate ? immediate(b.expr) : direct(rawB);
        else if ((a.kind == OperandKind::AtR || a.kind == OperandKind::Register) && b.kind == OperandKind::Immediate)
            compared = immediate(b.expr);
        else
            return illegal(3);
        // The dereference holds because the tests above let only A, a register or an indirect
        // register through. The compared value is evaluated first, and relative() keeps its
        // unresolved flag.
        emit({{*fixedForm(a)}, compared, relative(rawC, 3)});
    }

    void move(const Operand &a, const Operand &b, std::string_view rawA, std::string_view rawB)
    {
        using K = OperandKind;
        const Field accumulator{Form{IsaOperand::A}};
        // The destination selects the group; the source then selects the form within it.
        switch (a.kind) {
        case K::A:
            switch (b.kind) {
            case K::Immediate: return emit({accumulator, immediate(b.expr)});
            case K::AtR:
            case K::Register: return emit({accumulator, {*fixedForm(b)}});
            case K::AtOtherR:
            // Refused here because the default case would evaluate the text as a direct address
            // and take 2 bytes.
            case K::RegisterAbove7: return illegal(1);
            default: return emit({accumulator, direct(rawB)});
            }
        // The source is evaluated as a bit address whatever its kind.
        case K::C: return emit({{Form{IsaOperand::C}}, bit(rawB)});
        case K::Dptr:
            // The error length is 3, as in the valid form: opcode and a 16-bit value.
            if (b.kind != K::Immediate)
                return illegal(3, kTextIllegalOperand);
            return emit({{Form{IsaOperand::DPTR}}, immediate16(b.expr)});
        case K::AtR:
        case K::Register:
            if (b.kind == K::A)
                return emit({{*fixedForm(a)}, accumulator});
            if (b.kind == K::Immediate)
                return emit({{*fixedForm(a)}, immediate(b.expr)});
            if (isAddressExpression(b))
                return emit({{*fixedForm(a)}, direct(rawB)});
            return illegal(1);
        case K::Expression:
        // Handled like an address as destination, although the same kind is refused as the source
        // of "mov a".
        case K::RegisterAbove7:
            // With C as source the destination is a bit address, not a byte address, so this is
            // tested apart from A and the registers.
            if (b.kind == K::C)
                return emit({bit(rawA), {Form{IsaOperand::C}}});
            if (b.kind == K::A || b.kind == K::AtR || b.kind == K::Register)
                return emit({direct(rawA), {*fixedForm(b)}});
            if (b.kind == K::Immediate) {
                Field target = direct(rawA);
                return emit({target, immediate(b.expr)});
            }
            if (isAddressExpression(b)) {
                Field target = direct(rawA);
                return emit({target, direct(rawB)});
            }
            return illegal(2);
        default: return illegal(1);
        }
    }

    void moveExternal(const Operand &a, const Operand &b)
    {
        using K = OperandKind;
        // One side must be A and the other an indirect operand; neither has a value to evaluate,
        // so both are fixed forms.
        const bool load = a.kind == K::A && (b.kind == K::AtDptr || b.kind == K::AtR);
        const bool store = b.kind == K::A && (a.kind == K::AtDptr || a.kind == K::AtR);
        if (!load && !store)
            return illegal(1);
        emit({{*fixedForm(a)}, {*fixedForm(b)}});
    }

    Mnemonic mnemonic_;
    std::uint16_t address_;
    ExpressionEvaluator &evaluator_;
    const Messenger &messenger_;
    // Set only for the nested shape run in encode().
    bool quiet_;
    Encoding result_;
};

}  // namespace

// The Encoder lives for this call alone, so the evaluator and messenger it refers to need only
// outlast the call.
Encoding encodeInstruction(Mnemonic mnemonic, const Operands &operands, std::uint16_t address,
                           ExpressionEvaluator &evaluator, const Messenger &messenger)
{
    return Encoder(mnemonic, address, evaluator, messenger, false).encode(operands);
}

}  // namespace tovan51

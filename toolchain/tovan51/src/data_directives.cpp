/*
 * Encodes the operands of db, dw and org. The data encoders cut the operands at commas, evaluate
 * the items and collect bytes and error bits in a DataLine; evaluateOrigin does the like for a
 * single address. A value that is unknown or too large marks the line unresolved and leaves zeros
 * in its place, so the size of the line is right before its values are. It is up to the caller to
 * try such a line again and to report it if it stays unresolved.
 */
#include "data_directives.h"

#include "error_bits.h"
#include "expression.h"
#include "line_syntax.h"
#include "text.h"

namespace tovan51 {
namespace {

constexpr std::size_t kMaxBytes = 255;
constexpr std::size_t kMaxWords = 127;

// Calls item(text) for every comma-separated item; stops when it returns false.
template <typename Item> void forEachItem(std::string_view operands, Item item)
{
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = operands.find(',', start);
        std::size_t end = comma == std::string_view::npos ? operands.size() : comma;
        // The last item is handled before the loop ends, so "1," yields "1" and an empty item.
        // Empty operands would yield one empty item too, which is why the encoders return before
        // they get here.
        if (!item(trim(operands.substr(start, end - start))) || comma == std::string_view::npos)
            return;
        start = comma + 1;
    }
}

// The value of one item, or none (the line is then marked).
std::optional<std::uint32_t> itemValue(std::string_view text, std::uint32_t limit, ExpressionEvaluator &evaluator,
                                       DataLine &line)
{
    EvalResult r = evaluator.evaluate(text);
    if (r.status == EvalStatus::Error) {
        line.errors |= IllegalOperand;
        return std::nullopt;
    }
    // A value past the limit is treated like an unknown name, not as an illegal operand: 0x100 in
    // a db leaves the line unresolved.
    if (!r.ok() || r.value > limit) {
        line.unresolved = true;
        return std::nullopt;
    }
    return r.value;
}

// The items of a data line; none is an error.
std::string_view dataItems(std::string_view operands, DataLine &line)
{
    operands = trim(operands);
    if (operands.empty())
        line.errors |= OperandExpected;
    return operands;
}

}  // namespace

DataLine encodeBytes(std::string_view operands, ExpressionEvaluator &evaluator)
{
    DataLine line;
    operands = dataItems(operands, line);
    if (operands.empty())
        return line;
    auto store = [&](std::uint8_t byte) {
        // The limit is on bytes, not items, since a string gives one for each character. The 256th
        // is refused, and the 255 before it stay.
        if (line.bytes.size() == kMaxBytes) {
            line.errors |= TooManyOperands;
            return false;
        }
        line.bytes.push_back(byte);
        return true;
    };
    forEachItem(operands, [&](std::string_view item) {
        if (!item.empty() && item[0] == '"') {
            for (std::size_t i = 1; i < item.size(); ++i) {
                // Whatever follows the closing quote in the item is ignored.
                if (item[i] == '"')
                    return true;
                // A backslash makes the next character literal, so "a\"b" gives 61 22 62. There
                // are no control codes: \n stores the letter n.
                if (item[i] == '\\' && i + 1 < item.size())
                    ++i;
                if (!store(static_cast<std::uint8_t>(item[i])))
                    return false;
            }
            // No closing quote.
            line.errors |= TooManyOperands;
            return false;
        }
        return store(static_cast<std::uint8_t>(itemValue(item, 0xFF, evaluator, line).value_or(0)));
    });
    return line;
}

DataLine encodeWords(std::string_view operands, ExpressionEvaluator &evaluator)
{
    DataLine line;
    operands = dataItems(operands, line);
    if (operands.empty())
        return line;
    forEachItem(operands, [&](std::string_view item) {
        // Tested before the item is evaluated, so the 128th word adds its error and nothing else;
        // the 254 bytes already there stay.
        if (line.bytes.size() == 2 * kMaxWords) {
            line.errors |= TooManyOperands;
            return false;
        }
        std::uint32_t word = itemValue(item, 0xFFFF, evaluator, line).value_or(0);
        // High byte first: 0x1234 becomes 12 34.
        line.bytes.push_back(static_cast<std::uint8_t>(word >> 8));
        line.bytes.push_back(static_cast<std::uint8_t>(word));
        return true;
    });
    return line;
}

OriginLine evaluateOrigin(std::string_view operands, ExpressionEvaluator &evaluator)
{
    OriginLine origin;
    SplitOperands split = splitOperands(operands);
    if (split.operands.count == 0) {
        origin.errors |= OperandExpected;
        return origin;
    }
    if (split.operands.count > 1 || split.tooMany) {
        origin.errors |= TooManyOperands;
        return origin;
    }
    // Gives exactly one of three results: an error bit, the unresolved mark or an address. 0xFFFF
    // is the highest address, and 0x10000 counts as unresolved.
    EvalResult r = evaluator.evaluate(split.operands.text[0]);
    if (r.status == EvalStatus::Error)
        origin.errors |= IllegalOperand;
    else if (!r.ok() || r.value > 0xFFFF)
        origin.unresolved = true;
    else
        origin.address = static_cast<std::uint16_t>(r.value);
    return origin;
}

}  // namespace tovan51

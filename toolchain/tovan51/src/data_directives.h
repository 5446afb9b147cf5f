#pragma once
// The directives that place data (db, dw) or move the location counter (org).

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tovan51 {

class ExpressionEvaluator;

struct DataLine {
    std::vector<std::uint8_t> bytes;
    std::uint16_t errors = 0;
    bool unresolved = false;
};

// db: byte expressions and "strings" separated by commas, at most 255
// bytes. An item that cannot be evaluated yet stores 0.
DataLine encodeBytes(std::string_view operands, ExpressionEvaluator &evaluator);

// dw: 16-bit expressions, each high byte first, at most 127 words.
DataLine encodeWords(std::string_view operands, ExpressionEvaluator &evaluator);

struct OriginLine {
    std::optional<std::uint16_t> address;  // none: left unchanged
    std::uint16_t errors = 0;
    bool unresolved = false;
};

// org: exactly one expression.
OriginLine evaluateOrigin(std::string_view operands, ExpressionEvaluator &evaluator);

}  // namespace tovan51

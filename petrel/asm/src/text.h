// Character classes and small text helpers of the assembler.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace petrel {

constexpr bool isBlank(char c) { return c == ' ' || c == '\t'; }
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr char toUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char toLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A statement ends at its line's end (NUL, CR, LF) or at a comment.
constexpr bool endsStatement(char c) { return c == '\0' || c == '\r' || c == '\n' || c == ';'; }

constexpr bool sameWord(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (toUpper(a[i]) != toUpper(b[i]))
            return false;
    return true;
}

inline std::string upperCase(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        c = toUpper(c);
    return out;
}

// A short word upper-cased on the stack, for table lookups.
class UpperWord {
public:
    static constexpr std::size_t kMax = 64;
    explicit UpperWord(std::string_view text) : size_(text.size())
    {
        if (size_ > kMax)
            return;
        for (std::size_t i = 0; i < size_; ++i)
            chars_[i] = toUpper(text[i]);
    }
    bool fits() const { return size_ <= kMax; }
    std::string_view view() const { return {chars_.data(), fits() ? size_ : 0}; }

private:
    std::array<char, kMax> chars_{};
    std::size_t size_;
};

// A single-quoted character ('x') starts at text[i].
constexpr bool quotedCharAt(std::string_view text, std::size_t i)
{
    return i + 2 < text.size() && text[i] == '\'' && text[i + 2] == '\'';
}

// Where an operand ends: at a comma or at the end of the statement, a
// quoted character ('x') included whatever it is.
constexpr std::size_t operandEnd(std::string_view text, std::size_t i)
{
    while (i < text.size()) {
        if (quotedCharAt(text, i)) {
            i += 3;
            continue;
        }
        if (text[i] == ',' || endsStatement(text[i]))
            return i;
        ++i;
    }
    return i;
}

constexpr std::size_t skipBlanks(std::string_view text, std::size_t i)
{
    while (i < text.size() && isBlank(text[i]))
        ++i;
    return i;
}

// Signed 32-bit arithmetic that wraps instead of overflowing.
constexpr std::int32_t wrapAdd(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t wrapSub(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
constexpr std::int32_t wrapMul(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// Appending numbers without printf: decimal right-aligned in width, and
// upper-case hexadecimal with at least `digits` digits.
void appendDecimal(std::string &out, long long value, int width = 0);
void appendHex(std::string &out, unsigned long value, int digits);
// Each byte as two hexadecimal digits, a blank before each when spaced.
void appendHexBytes(std::string &out, std::span<const std::uint8_t> bytes, bool spaced);

}  // namespace petrel

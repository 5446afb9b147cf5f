#pragma once
// The caller's message callback: every progress and error text of a run.

#include <string>
#include <string_view>

namespace tovan51 {

using MessageCallback = int (*)(const char *);

class Messenger {
public:
    explicit Messenger(MessageCallback callback) : callback_(callback) {}

    void send(std::string_view text) const
    {
        if (callback_ == nullptr)
            return;
        std::string copy(text);
        callback_(copy.c_str());
    }

    // For texts that must reach the caller even when memory has run out.
    void sendLiteral(const char *text) const noexcept
    {
        if (callback_ != nullptr)
            callback_(text);
    }

private:
    MessageCallback callback_;
};

// The error texts the encoders send, each ending in CR LF.
inline constexpr std::string_view kTextUnexpectedOperand = "Error: unexpected operand\r\n";
inline constexpr std::string_view kTextOperandExpected = "Error: operand expected\r\n";
inline constexpr std::string_view kTextIllegalOperand = "Error: illegal operand\r\n";
inline constexpr std::string_view kTextTooManyOperands = "Error: too many operands\r\n";
inline constexpr std::string_view kTextBranchTooFar = "Error: attempt to branch too far\r\n";

}  // namespace tovan51

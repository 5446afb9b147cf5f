#pragma once
// The texts of the preprocessor's error lines besides the result-code texts.

#include <string_view>

namespace mendle_core::messages {

inline constexpr std::string_view kUnfinishedString = "Unfinished String.";
inline constexpr std::string_view kLineTooLong = "Input Line Too Long.";
inline constexpr std::string_view kInvalidMacroCall = "Invalid Macro Call.";
inline constexpr std::string_view kInvalidMacroDefinition = "Invalid MACRO Definition.";
inline constexpr std::string_view kEndifWithoutIf = "ENDIF without IFDEF or IFNDEF";
inline constexpr std::string_view kElseWithoutIf = "ELSE without IFDEF or IFNDEF";
inline constexpr std::string_view kElseifWithoutIf = "ELSEIF without IFDEF or IFNDEF";
inline constexpr std::string_view kOpenAtEnd = "IFDEF or IFNDEF without ENDIF.";
inline constexpr std::string_view kSyntaxError = "MENDLE Syntax error";
inline constexpr std::string_view kStackOverflow = "Internal Parser Stack Overflow.";
inline constexpr std::string_view kSourceNotFound = "File not Found";
// A name that cannot stand between the double quotes of the output files.
inline constexpr std::string_view kUnquotableName = "Invalid File Name (double quote or line break).";

}  // namespace mendle_core::messages

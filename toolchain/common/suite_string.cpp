/*
 * Implements a heap string whose text pointer may be null, a state kept distinct from an empty
 * text. Copies are made by copyOf, which allocates without throwing and answers failure with null
 * plus a code in lastError(), so only that code tells a failed copy from a null source. Nothing
 * here resets the code, so it stays set through later successes.
 */
#include "toolchain/common/suite_string.h"

#include "toolchain/common/error_codes.h"

#include <cstring>
#include <new>

namespace toolchain {

int &lastError()
{
    static int code = 0;
    return code;
}

namespace {
char *copyOf(const char *text, std::size_t length)
{
    char *copy = new (std::nothrow) char[length + 1];
    if (copy == nullptr) {
        lastError() = ERR_MEMORY;
        return nullptr;
    }
    // The length is given because Substring copies from the middle of a longer text, where no
    // terminator follows the wanted part.
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

char *copyOf(const char *text) { return text ? copyOf(text, std::strlen(text)) : nullptr; }
}  // namespace

String::String(const String *other) : text_(other ? copyOf(other->text_) : nullptr) {}

String::String(const char *text) : text_(copyOf(text)) {}

String::String(const String &other) : text_(copyOf(other.text_)) {}

String::~String() { delete[] text_; }

String &String::operator=(const String &other)
{
    if (this != &other)
        replace(other.text_);
    return *this;
}

void String::replace(const char *text)
{
    // The copy is made before the delete, so text may point into the buffer being replaced. When
    // the copy fails the string ends up null.
    char *copy = copyOf(text);
    delete[] text_;
    text_ = copy;
}

int String::Length() const { return text_ ? static_cast<int>(std::strlen(text_)) : 0; }

String *String::Substring(int from, int to) const
{
    int length = Length();
    if (from < 0 || from >= length || to < from)
        return nullptr;
    if (to >= length)
        to = length - 1;
    String *result = new (std::nothrow) String;
    if (result == nullptr) {
        lastError() = ERR_MEMORY;
        return nullptr;
    }
    // Both ends count: from 2 to 4 of "abcdef" copies 4 - 2 + 1 = 3 characters, "cde".
    result->text_ = copyOf(text_ + from, static_cast<std::size_t>(to - from + 1));
    return result;
}

String String::Assign(const String &other)
{
    if (this != &other)
        replace(other.text_);
    return *this;
}

String String::Assign(const char *text)
{
    if (text != nullptr && text != text_)
        replace(text);
    return *this;
}

namespace {
String *concatTexts(const char *a, const char *b)
{
    String *result = new (std::nothrow) String;
    if (result == nullptr) {
        lastError() = ERR_MEMORY;
        return nullptr;
    }
    // Two null parts give a string with null text, not an empty one.
    if (a == nullptr && b == nullptr)
        return result;
    std::size_t la = a ? std::strlen(a) : 0;
    std::size_t lb = b ? std::strlen(b) : 0;
    char *joined = new (std::nothrow) char[la + lb + 1];
    if (joined == nullptr) {
        lastError() = ERR_MEMORY;
        return result;
    }
    if (la)
        std::memcpy(joined, a, la);
    if (lb)
        std::memcpy(joined + la, b, lb);
    joined[la + lb] = '\0';
    *result = String(joined);
    delete[] joined;
    return result;
}
}  // namespace

String *String::Concat(const String &other) const { return concatTexts(text_, other.text_); }

String *String::Concat(const char *text) const { return concatTexts(text_, text); }

String *Concat(const char *text, const String &string) { return concatTexts(text, string.CStr()); }

int String::Equals(const String &other) const
{
    // A null text equals nothing, not even another null text.
    return text_ != nullptr && other.text_ != nullptr && std::strcmp(text_, other.text_) == 0;
}

std::ostream &operator<<(std::ostream &out, const String &string)
{
    if (string.CStr())
        out << string.CStr();
    return out;
}

}  // namespace toolchain

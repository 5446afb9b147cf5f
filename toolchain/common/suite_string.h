#pragma once
// The small heap string of the preprocessor and the hex and listing writer.
// Each library links its own copy (with its own last-error code); they
// share no object at run time.

#include <ostream>

namespace toolchain {

// The library's last error: set to ERR_MEMORY when a copy cannot be made.
int &lastError();

class String {
public:
    String() = default;
    String(const String *other);
    String(const char *text);
    String(const String &other);
    ~String();

    // Assignment copies, as every constructor does.
    String &operator=(const String &other);

    char *CStr() const { return text_; }
    int Length() const;

    // Characters from..to inclusive, cut at the end of the text; null when
    // from is at or past the length or to is below from. Owned by the caller.
    String *Substring(int from, int to) const;

    String Assign(const String &other);
    String Assign(const char *text);  // a null text leaves this one as it is

    // New heap strings owned by the caller; null parts are skipped.
    String *Concat(const String &other) const;
    String *Concat(const char *text) const;

    // 1 when both texts are non-null and equal, else 0.
    int Equals(const String &other) const;

private:
    void replace(const char *text);
    char *text_ = nullptr;
};

String *Concat(const char *text, const String &string);

std::ostream &operator<<(std::ostream &out, const String &string);

}  // namespace toolchain

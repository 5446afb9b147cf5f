/*
 * Folds and compares names by lowering only the letters A to Z, so other bytes must match exactly
 * and the locale has no effect.
 */
#include "names.h"

namespace trellis {

namespace {
char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
}  // namespace

std::string foldCase(std::string_view name)
{
    std::string out(name);
    for (char &c : out)
        c = lower(c);
    return out;
}

bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

}  // namespace trellis

/*
 * Compares paths character by character without regard to case; paths of different lengths never
 * match.
 */
#include "petrel/editor/debug_session.h"

#include <algorithm>
#include <cctype>

namespace petrel {

DebugSession::~DebugSession() = default;

bool samePath(const std::string &a, const std::string &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // std::tolower is undefined for negative values, hence the casts.
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace petrel

#pragma once
// The preprocessor writes its files in the current directory: each test
// works in a scratch folder that is current for its life.

#include "tests/support/scratch_dir.h"

#include <string>

struct ScratchDir : suite_test::ScratchDir {
    ScratchDir() { enter(); }
};

using suite_test::fileBytes;

// A text written in text mode: every line feed becomes CR LF.
inline std::string crlf(const std::string &text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

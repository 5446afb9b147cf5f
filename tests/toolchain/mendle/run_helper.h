#pragma once
// Runs the preprocessor in a scratch folder and reads back its files.

#include "scratch_dir.h"
#include "toolchain/common/file_kinds.h"
#include "toolchain/mendle/mendle.h"

#include <string>

struct Outcome {
    int result = 0;
    std::string expanded;  // mendle.xsf, CR LF turned back into LF
    std::string lineInfo;  // mendle.lif, likewise
    std::string errors;    // mendle.ef, likewise
};

inline std::string lf(std::string text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
    return out;
}

inline Outcome runMendle(const ScratchDir &dir, std::string source, const char *language = "ASM", int keep = 1,
                         const char *includeDirectory = nullptr)
{
    std::string include = includeDirectory ? includeDirectory : "";
    std::string lang = language ? language : "";
    Outcome outcome;
    outcome.result =
        mendle(source.data(), language ? lang.data() : nullptr, includeDirectory ? include.data() : nullptr, keep);
    outcome.expanded = lf(fileBytes(dir.path() / file_kinds::kPreprocessorExpandedSource).value_or(""));
    outcome.lineInfo = lf(fileBytes(dir.path() / file_kinds::kPreprocessorLineInfo).value_or(""));
    outcome.errors = lf(fileBytes(dir.path() / file_kinds::kPreprocessorErrorFile).value_or(""));
    return outcome;
}

// The last line of a text, without its line end.
inline std::string lastLine(const std::string &text)
{
    std::string body = !text.empty() && text.back() == '\n' ? text.substr(0, text.size() - 1) : text;
    std::size_t nl = body.rfind('\n');
    return nl == std::string::npos ? body : body.substr(nl + 1);
}

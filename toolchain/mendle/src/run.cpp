/*
 * Takes one source through scanner and parser to the output files and reduces the outcome to one
 * result code. preprocess() opens the source before the outputs, then processFile() gives the text
 * its own scanner and parser. Macros, pending comments and the error count stay in the Run, which
 * the scanner calls back while it reads.
 */
#include "run.h"

#include "messages.h"
#include "parser.h"
#include "source_text.h"
#include "toolchain/common/error_codes.h"

#include <new>

namespace mendle_core {

namespace {
constexpr std::size_t kLanguageLength = 9;
}  // namespace

Run::Run(std::string language, std::string includeDirectory, bool keepComments, OutputFiles &out)
    : out(out), language_(std::move(language)), includeDirectory_(std::move(includeDirectory))
{
    settings_.keepComments = keepComments;
    // Case matters and only the first letter counts: "C" and "CPP" both turn C comments on, "c"
    // does not.
    settings_.cComments = !language_.empty() && language_[0] == 'C';
    settings_.assemblyComments = language_.compare(0, 3, "ASM") == 0;
}

int Run::processFile(const std::string &name, SourceText &text)
{
    out.fileLine(name);
    // The expander shares this allowance, so each file processed adds to what the whole run may
    // still expand.
    expansionRoom += Expander::kNodesPerSourceByte * text.size();
    Scanner scanner(text, name, settings_, shared_, *this, window);
    Parser parser(scanner, *this);
    // A nonzero result leaves at once: this file's syntax errors are not added and its open
    // conditionals go unreported.
    if (int result = parser.parse())
        return result;
    errorCount += parser.syntaxErrors();
    for (int line : parser.openingLines()) {
        out.errorLine(name, line - 1, std::nullopt, messages::kOpenAtEnd);
        ++errorCount;
    }
    return 0;
}

void Run::report(const Scanner &scanner, int line, std::optional<std::string_view> token, std::string_view message,
                 bool counted)
{
    out.errorLine(scanner.fileName(), line, token, message);
    if (counted)
        ++errorCount;
}

// The scanner takes a negative count as no macro, and one above 0 as a macro whose '(' opens a
// call.
int Run::macroParameters(std::string_view name) const { return macros.parameterCount(name); }

void Run::scanError(const Scanner &scanner, int line, std::optional<std::string_view> token, std::string_view message)
{
    report(scanner, line, token, message);
}

void Run::continuationInDefinition(int line) { pending.endLine(line); }

namespace {
std::vector<std::string> outputFailures;

void notFound(const std::string &shown, std::string_view message)
{
    if (std::string failure = writeSourceNotFound(shown, message); !failure.empty())
        outputFailures.push_back(std::move(failure));
}
}  // namespace

const std::vector<std::string> &lastOutputFailures() { return outputFailures; }

int preprocess(const char *source, const char *language, const char *includeDirectory, int keepComments,
               std::size_t window)
{
    outputFailures.clear();
    if (source == nullptr)
        return toolchain::ERR_FILE_NOT_FOUND;
    std::string sourceName = source;
    if (!isQuotablePath(sourceName)) {
        std::string shown = sourceName;
        // Line breaks become blanks in the shown copy, so the report keeps the name on one line.
        for (char &c : shown)
            if (c == '\r' || c == '\n')
                c = ' ';
        notFound(shown, messages::kUnquotableName);
        return toolchain::ERR_FILE_NOT_FOUND;
    }
    std::optional<SourceText> text = openNamedFile(sourceName);
    if (!text) {
        notFound(sourceName, messages::kSourceNotFound);
        return toolchain::ERR_FILE_NOT_FOUND;
    }

    OutputFiles out;
    if (!out.open(sourceName)) {
        outputFailures = out.failures();
        return toolchain::ERR_CREATE_FILE;
    }
    std::string languageText = language ? std::string(language).substr(0, kLanguageLength) : std::string();
    Run run(std::move(languageText), includeDirectory ? includeDirectory : "", keepComments != 0, out);
    run.window = window;
    int result;
    // Running out of memory becomes a result here, so the outputs are still closed below.
    try {
        result = run.processFile(sourceName, *text);
        // A run that reached its end returns its error count: three counted errors give 3, none
        // gives 0.
        if (result == 0)
            result = run.errorCount;
    } catch (const std::bad_alloc &) {
        result = toolchain::ERR_MEMORY;
    }
    // Files that could not be written are gone, whatever the run found:
    // that is the result the callers must see.
    if (!out.close()) {
        outputFailures = out.failures();
        result = toolchain::ERR_CREATE_FILE;
    }
    return result;
}

}  // namespace mendle_core

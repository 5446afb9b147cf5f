#include "run.h"

#include "assembly.h"
#include "code_runs.h"
#include "error_file.h"
#include "file_names.h"
#include "hex_output.h"
#include "listing.h"
#include "object_writer.h"
#include "passes.h"

#include "platform/files.h"
#include "toolchain/common/error_codes.h"
#include "toolchain/mendle/mendle.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <new>
#include <optional>
#include <vector>

namespace tovan51v2 {

namespace {

// The status text that refuses a path before anything is run, or nothing.
// A double quote or a line break could not be written into the quoted
// names of the error file and the line information.
std::optional<std::string> refusal(const std::string &path)
{
    if (path.empty())
        return "Error : file name has zero length...\n";
    if (!QuotablePath(path))
        return "Error : file name \"" + path + "\" holds a double quote or a line break...\n";
    return std::nullopt;
}

int RunMendle(const std::string &source, const std::string &language, const std::string &includeDirectory,
              int keepComments)
{
    std::string s = source, l = language, i = includeDirectory;
    return mendle(s.data(), l.data(), i.data(), keepComments);
}

}  // namespace

int Assembler::PreprocessAndAssembleAll(const std::vector<std::string> &sources, const std::string &includeDirectory,
                                        int keep)
{
    FlushGlobalData();
    int sum = 0;
    for (const std::string &source : sources) {
        const int result = PreprocessAndAssemble(source, includeDirectory, keep);
        sum += result < 0 ? 1 : result;
    }
    return sum;
}

namespace {

// What the progress line says of a preprocessor run that failed: its count
// of errors, or why it stopped (a code is no count).
std::string preprocessorOutcome(int result)
{
    if (result > 0)
        return std::to_string(result) + " preprocessor error(s) found";
    if (result == toolchain::ERR_CREATE_FILE)
        return "the preprocessor cannot write its files";
    if (result == toolchain::ERR_LINE_TOO_LONG)
        return "preprocessing stopped: Input Line Too Long.";
    if (result >= toolchain::ERR_FUNC_DEPTH && result <= toolchain::ERR_MEMORY)
        return std::string("preprocessing stopped: ") + toolchain::ErrorCodeText(result);
    return "preprocessing stopped";
}

// Failures as the status text tells them, one line each.
std::string failureText(const std::vector<std::string> &failures)
{
    std::string text;
    for (const std::string &failure : failures)
        text += "Error : " + failure + "...\n";
    return text;
}

// The preprocessor's reports of files it could not write, one per line.
std::vector<std::string> preprocessorFailures()
{
    std::vector<std::string> failures;
    const std::string text = mendleOutputFailures();
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        failures.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return failures;
}

// Writes the error file: the lines' errors, then the run's failures, to
// which one that cannot be written is added. Whether it was written.
bool writeErrorFile(const LineList &lines, const std::string &argument, int errorCount,
                    std::vector<std::string> &failures)
{
    std::string failure = WriteAsmErrorFile(lines, argument, errorCount, failures);
    if (failure.empty())
        return true;
    failures.push_back(std::move(failure));
    return false;
}

}  // namespace

int Assembler::PreprocessAndAssemble(const std::string &source, const std::string &includeDirectory, int keep)
{
    if (const auto refused = refusal(source)) {
        statusText.set(*refused);
        return 1;
    }
    currentSource = source;
    const std::string expanded = withExtension(source, file_kinds::kExpandedSource);
    const std::string lineInfo = withExtension(source, file_kinds::kLineInfo);
    const std::string errorFile = withExtension(source, file_kinds::kError);
    std::string progress = "Assembling \"" + source + "\"...";

    const int preprocessed = RunMendle(source, "ASM", includeDirectory, 1);
    // Files this run could not write: each is an error of the run.
    std::vector<std::string> failures;
    if (preprocessed == toolchain::ERR_CREATE_FILE)
        failures = preprocessorFailures();
    // The preprocessor's error file becomes the source's; one that is not
    // there (the preprocessor could not write it) leaves no older one.
    const bool errorFileMoved =
        preprocessed != 0 && MoveFileOver(errorFile, file_kinds::kPreprocessorErrorFile, failures);
    DeleteFileByName(file_kinds::kPreprocessorErrorFile);
    // A file that cannot be moved goes too: the next run starts clean.
    bool copied = true;
    for (const auto &[to, from] : {std::pair(expanded, file_kinds::kPreprocessorExpandedSource),
                                   std::pair(lineInfo, file_kinds::kPreprocessorLineInfo)}) {
        if (!MoveFileOver(to, from, failures)) {
            DeleteFileByName(from);
            copied = false;
        }
    }
    // Without the preprocessor's error file, the failures are the source's
    // error file.
    bool errorFileWritten = errorFileMoved;
    if (!failures.empty() && !errorFileMoved)
        errorFileWritten = writeErrorFile({}, source, static_cast<int>(failures.size()), failures);
    const int failed = static_cast<int>(failures.size());
    if (preprocessed != 0) {
        progress += preprocessorOutcome(preprocessed);
        // Files it could not write are the status text too: a caller
        // without the queue learns of them there.
        if (!failures.empty()) {
            statusText.set(failureText(failures) + (errorFileWritten ? "Generating error file..." : ""));
            progress += "\n" + statusText.get();
        } else if (errorFileWritten) {
            progress += "Generating error file...";
        }
        queue.queue(progress);
        return preprocessed > 0 ? preprocessed + failed : preprocessed;
    }
    if (!copied) {
        statusText.set(failureText(failures));
        queue.queue(progress + statusText.get());
        return std::max(failed, 1);
    }

    const int errors = Assemble(expanded);
    progress += errors > 0 ? std::to_string(errors) + " error(s) found." : std::string("\n");
    const std::string status = statusText.take();
    progress += status;
    queue.queue(progress);
    // Without an error file the status text alone tells why the run failed:
    // it stays for a caller that does not take the queue.
    struct stat found {};
    if (errors != 0 && ::stat(errorFile.c_str(), &found) != 0)
        statusText.set(status);
    if (keep == 0) {
        DeleteFileByName(expanded);
        DeleteFileByName(lineInfo);
    }
    return errors;
}

int Assembler::fail(const std::vector<std::string> &failures, bool errorFileWritten)
{
    statusText.set(failureText(failures) + (errorFileWritten ? "Generating error file..." : ""));
    return static_cast<int>(failures.size());
}

int Assembler::Assemble(const std::string &argument)
{
    if (const auto refused = refusal(argument)) {
        statusText.set(*refused);
        return 1;
    }
    // The scanner takes small blocks; the stream fetches them in large
    // reads (its buffer outlives it).
    std::vector<char> inputBuffer(std::size_t{1} << 16);
    const platform::FileHandle file = platform::openForReading(withExtension(argument, file_kinds::kExpandedSource));
    if (!file) {
        statusText.set("Error : file " + argument + " not found...\n");
        return 1;
    }
    std::setvbuf(file.get(), inputBuffer.data(), _IOFBF, inputBuffer.size());
    auto assembly = std::make_unique<Assembly>();
    // Room for a record and a name every eight bytes of source, more than a
    // program needs: grown by doubling, the records would be moved and their
    // memory touched again and again. Room not used is never touched.
    if (struct stat info {}; ::fstat(::fileno(file.get()), &info) == 0 && info.st_size > 0) {
        const auto records = static_cast<std::size_t>(info.st_size) / 8;
        assembly->lines.reserve(records);
        assembly->symbols.Reserve(records);
    }
    FileInput input(file.get());
    assembly->statusText = statusText.get();
    const PassOutcome outcome = RunPasses(*assembly, input, [this](const std::string &line) { queue.queue(line); });
    statusText.set(assembly->statusText);
    LineList &lines = assembly->lines;
    const std::string errorFile = withExtension(argument, file_kinds::kError);

    // A source the scanner gave up on gets its errors and the reason, and
    // nothing else.
    if (outcome.fatal) {
        std::string failure = WriteAsmErrorFile(lines, argument, outcome.errorCount, {outcome.fatalMessage});
        if (failure.empty())
            return outcome.errorCount;
        return outcome.errorCount + fail({std::move(failure)}, false);
    }
    const bool relocatable = !IsAbsolute(lines) || !assembly->publics.empty();
    int errors = outcome.errorCount;
    if (errors == 0 && !relocatable)
        errors = MarkOverlappingCode(lines);
    // Files that cannot be written count as errors of the run, and the
    // error file tells them after the lines' errors.
    std::vector<std::string> failures;
    if (std::string failure = WriteListing(*assembly, argument, fileFlags, currentSource); !failure.empty())
        failures.push_back(std::move(failure));
    if (errors != 0) {
        const bool written = writeErrorFile(lines, argument, errors + static_cast<int>(failures.size()), failures);
        return errors + fail(failures, written);
    }

    DeleteFileByName(errorFile);
    // A listing that failed stops the run before its object: the run has
    // an error, and its object would pass for a good one.
    std::vector<std::string> runErrors = failures;
    if (failures.empty()) {
        assembly->segments.SetSizesFromCounters();
        std::string failure;
        const ObjectWrite written = relocatable ? WriteObjectModule(*assembly, argument, debugFlag != 0, failure)
                                                : WriteAbsoluteObject(lines, argument, debugFlag != 0, failure);
        if (written == ObjectWrite::NameTooLong)
            runErrors.push_back("the module name \"" + argument + "\" is longer than 255 characters");
        else if (written == ObjectWrite::SourceNameTooLong)
            runErrors.push_back("a source file name of \"" + argument + "\" is longer than 255 characters");
        else if (written == ObjectWrite::NotCreated)
            runErrors.push_back(std::move(failure));
        else if (!relocatable) {
            if (std::string hexFailure = WriteHexFile(lines, argument); !hexFailure.empty()) {
                runErrors.push_back(std::move(hexFailure));
                DeleteFileByName(withExtension(argument, file_kinds::kObject));
            }
        }
    }
    if (!runErrors.empty()) {
        const bool written = writeErrorFile(lines, argument, static_cast<int>(runErrors.size()), runErrors);
        return fail(runErrors, written);
    }
    statusText.set(relocatable ? "Assembly successful. Generating OBJ file..."
                               : "Successful absolute assembly. Generating HEX file...");
    return 0;
}

void Assembler::FlushGlobalData()
{
    queue.drain();
    statusText.clear();
}

}  // namespace tovan51v2

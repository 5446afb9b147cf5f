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

#include <sys/stat.h>
#include "toolchain/mendle/mendle.h"

#include <cstdio>
#include <memory>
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

int Assembler::PreprocessAndAssemble(const std::string &source, const std::string &includeDirectory, int keep)
{
    if (const auto refused = refusal(source)) {
        statusText.set(*refused);
        return 1;
    }
    currentSource = source;
    const std::string expanded = withExtension(source, file_kinds::kExpandedSource);
    const std::string lineInfo = withExtension(source, file_kinds::kLineInfo);
    std::string progress = "Assembling \"" + source + "\"...";

    const int preprocessed = RunMendle(source, "ASM", includeDirectory, 1);
    if (preprocessed != 0) {
        MoveFileOver(withExtension(source, file_kinds::kError), file_kinds::kPreprocessorErrorFile);
        progress += std::to_string(preprocessed) + " preprocessor error(s) found" + "Generating error file...";
        queue.queue(progress);
    }
    DeleteFileByName(file_kinds::kPreprocessorErrorFile);
    // A file that cannot be moved goes too: the next run starts clean.
    bool copied = true;
    for (const auto &[to, from] : {std::pair(expanded, file_kinds::kPreprocessorExpandedSource),
                                   std::pair(lineInfo, file_kinds::kPreprocessorLineInfo)}) {
        if (!MoveFileOver(to, from)) {
            DeleteFileByName(from);
            copied = false;
        }
    }
    if (preprocessed != 0)
        return preprocessed;
    if (!copied) {
        const std::string failure = "Error : cannot copy the preprocessed files to \"" + expanded + "\"...\n";
        statusText.set(failure);
        queue.queue(progress + failure);
        return 1;
    }

    const int errors = Assemble(expanded);
    progress += errors > 0 ? std::to_string(errors) + " error(s) found." : std::string("\n");
    progress += statusText.take();
    queue.queue(progress);
    if (keep == 0) {
        DeleteFileByName(expanded);
        DeleteFileByName(lineInfo);
    }
    return errors;
}

int Assembler::fail(const std::string &message)
{
    statusText.set("Error : " + message + "...\n");
    return 1;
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
        WriteAsmErrorFile(lines, argument, outcome.errorCount, outcome.fatalMessage);
        return outcome.errorCount;
    }
    const bool relocatable = !IsAbsolute(lines) || !assembly->publics.empty();
    int errors = outcome.errorCount;
    if (errors == 0 && !relocatable)
        errors = MarkOverlappingCode(lines);
    if (errors != 0) {
        WriteAsmErrorFile(lines, argument, errors);
        WriteListing(*assembly, argument, fileFlags, currentSource);
        statusText.set("Generating error file...");
        return errors;
    }

    DeleteFileByName(errorFile);
    WriteListing(*assembly, argument, fileFlags, currentSource);
    assembly->segments.SetSizesFromCounters();
    const ObjectWrite written = relocatable ? WriteObjectModule(*assembly, argument, debugFlag != 0)
                                            : WriteAbsoluteObject(lines, argument, debugFlag != 0);
    std::string failure;
    if (written == ObjectWrite::NameTooLong)
        failure = "the module name \"" + argument + "\" is longer than 255 characters";
    else if (written == ObjectWrite::SourceNameTooLong)
        failure = "a source file name of \"" + argument + "\" is longer than 255 characters";
    else if (written == ObjectWrite::NotCreated)
        failure = "cannot create " + withExtension(argument, file_kinds::kObject);
    else if (!relocatable && !WriteHexFile(lines, argument)) {
        failure = "cannot create " + withExtension(argument, file_kinds::kHex);
        DeleteFileByName(withExtension(argument, file_kinds::kObject));
    }
    if (!failure.empty()) {
        WriteAsmErrorFile(lines, argument, 1, failure);
        return fail(failure);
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

#pragma once
// The assembler as its callers see it: the settings kept from call to call,
// the status text, the progress-line queue, the per-source run (preprocess,
// copy, assemble, clean up) and the assembly run (passes and outputs).

#include "toolchain/common/output_msg_queue.h"
#include "toolchain/common/status_text.h"

#include <string>
#include <vector>

namespace tovan51v2 {

class Assembler {
public:
    // Settings.
    int debugFlag = 0;
    unsigned fileFlags = 0;  // bit 0 listing, bit 1 symbol report

    // Run state that outlives a run until fetched or flushed; the status
    // text and the queue are fetched from the window's thread.
    toolchain::StatusText statusText;
    std::string currentSource;
    toolchain::OutputMsgQueue queue{toolchain::OutputMsgPolicy::Assembler};

    // Flushes, then runs every source in order; the sum of their results,
    // a negative code counting as one error.
    int PreprocessAndAssembleAll(const std::vector<std::string> &sources, const std::string &includeDirectory,
                                 int keep);
    // Preprocesses the source into <source>.xsf and <source>.lif and
    // assembles it; the preprocessor's result when that failed, else the
    // assembly's. The status text goes into the progress line; it stays
    // as well when the run failed without an error file to say why.
    int PreprocessAndAssemble(const std::string &source, const std::string &includeDirectory, int keep);
    // Assembles an expanded source and writes its outputs; the error count
    // of the last pass, or at least 1 when the run failed.
    int Assemble(const std::string &argument);

    // Discards the queued lines and the status text.
    void FlushGlobalData();

private:
    // The status text of failures that end a run (with the error file's
    // line when it was written); their count.
    int fail(const std::vector<std::string> &failures, bool errorFileWritten);
};

}  // namespace tovan51v2

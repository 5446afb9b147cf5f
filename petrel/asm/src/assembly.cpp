/*
 * Runs a two-pass assembly in slices, so that the caller can do other work between them. Start
 * resets the state and opens the main source; each Step handles a limited number of lines, then
 * leaves an include, changes the pass or finishes. Pass 1 ends with the symbol file put in place;
 * pass 2 reads the same text again for the hex file and the listing. current_ is the file being
 * read, and includes_ holds the files waiting for it to end.
 */
#include "assembly.h"

#include "petrel/sim/simulator.h"
#include "platform/paths.h"

#include <filesystem>
#include <system_error>

namespace petrel {
namespace {

std::tm localNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return local;
}

}  // namespace

Assembly::Assembly(CSimulator &session, AssemblerOutput &output)
    : session_(session),
      output_(output),
      clock_(localNow),
      hexSink_([this](std::string_view record) {
          // Without an open hex file the records are dropped, so the encoding code need not know
          // whether one was asked for.
          if (hexFile_.isOpen())
              block_.Write(hexFile_, record);
      })
{
}

Assembly::~Assembly() = default;

void Assembly::Start(const std::string &path, const OutputSwitches &switches)
{
    // An unfinished run is ended first, so that its output files are closed before their objects
    // are used again.
    if (running_)
        Finish();

    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    mainPath_ = error ? path : absolute.string();
    const std::size_t slash = mainPath_.rfind('/');
    mainDirectory_ = slash == std::string::npos ? std::string() : mainPath_.substr(0, slash);
    session_.ClearSourceFiles();

    hex_.Reset();
    session_.ClearCode();
    symbols_.Clear();
    labelsExpected_ = kLabelsBeforeEstimate;
    errors_ = warnings_ = 0;
    outsideMemoryReported_ = false;
    listing_.Reset();
    block_.Clear();
    output_.Clear();
    reported_.clear();
    listed_.clear();
    pendingListing_.clear();
    lineListed_ = false;
    breakUsed_ = false;
    breakTarget_ = 0;
    session_.SetMonitorBreak(false, 0);

    session_.ClearBreakpointBitmap();
    CloseSources();
    pass_ = 1;
    current_ = IncludeFrame{};
    current_.fileName = mainPath_;
    // The counters and the output list are reset above, so a main file that does not open counts
    // as an error of this run. The run still starts: with no line to read, both passes end at
    // once.
    if (OpenIncludeFile(mainPath_, false))
        symbols_.ReserveForSource(current_.reader->Size());
    radix_ = 10;
    session_.ResetCpu();

    switches_ = switches;
    programCounter_ = 0;
    dataCounter_ = 0;
    locationCounter_ = -1;
    skipping_ = false;
    if (switches.symFile)
        OpenOutput(symFile_, ".SYM");
    OpenOutput(linkFile_, ".LNK");

    output_.AddLine("Assembling " + mainPath_);
    current_.lineNumber = 0;
    running_ = true;
}

// True means call again. False comes back when no run is active or when this call has finished
// pass 2.
bool Assembly::Step(int limit)
{
    if (!running_)
        return false;
    if (!RunPassLoop(limit))
        return true;
    if (skipping_) {
        ReportAsmError(" IF with no ENDIF encountered.");
        skipping_ = false;
    }
    // The end of an included file, or an END in it, ends only that file; the pass goes on in the
    // file that included it.
    if (!includes_.empty()) {
        PopInclude();
        return true;
    }
    if (pass_ == 1) {
        EndPass1();
        return true;
    }
    output_.AddLine("Pass 2 complete");
    output_.AddLine("Ending address: " + std::to_string(programCounter_));
    Finish();
    return false;
}

// True when the current file is done, by its last line or an END; false when the limit ran out
// first. The limit must be above 0 for the run to advance.
bool Assembly::RunPassLoop(int limit)
{
    for (int handled = 0; handled < limit; ++handled) {
        if (!current_.haveLine)
            return true;
        if (current_.lineTooLong)
            ReportAsmError(" Line too long: only its first " + std::to_string(CBufferedFile::kMaxLineLength) +
                           " characters are read");
        const LineAction action = skipping_ ? HandleSkippedLine() : HandleLine();
        if (pass_ == 2)
            ListLineMessages();
        if (action == LineAction::End)
            return true;
        // After Stay the line in current_ is not handled yet: an INCLUDE has just put the new
        // file's first line there.
        if (action == LineAction::Next)
            ReadNextLine();
    }
    return false;
}

void Assembly::EndPass1()
{
    output_.AddLine("Pass 1 complete");
    // block_ serves one file at a time, so the symbol file is ended before any hex record is
    // written through it.
    block_.End(symFile_);
    PutInPlace(symFile_);
    if (switches_.hexFile)
        OpenOutput(hexFile_, ".HEX");
    if (switches_.listFile) {
        OpenOutput(listFile_, ".LST");
        if (listFile_.isOpen())
            listing_.Begin(listFile_, mainPath_, clock_);
    }
    programCounter_ = 0;
    dataCounter_ = 0;
    // Pass 2 reads the text as pass 1 did: from the default radix, outside
    // any conditional.
    radix_ = 10;
    skipping_ = false;
    // There is no reader when the main file did not open.
    if (current_.reader)
        current_.reader->Rewind();
    symbols_.RewindLabels();
    ReadLine();
    current_.lineNumber = 0;
    pass_ = 2;
}

void Assembly::Finish()
{
    // Makes a second call harmless, since Step, Start and the caller can each end a run.
    if (!running_)
        return;
    if (hexFile_.isOpen()) {
        FlushHex();
        hex_.End(hexSink_);
        block_.End(hexFile_);
        PutInPlace(hexFile_);
    }
    if (listing_.IsOpen()) {
        ListPendingMessages();
        ListSymbolTables();
        listing_.End();
    }
    PutInPlace(listFile_);
    // The symbol file is still open here only when the run stops during pass 1.
    block_.End(symFile_);
    PutInPlace(symFile_);
    PutInPlace(linkFile_);
    output_.AddLine("");
    // The totals come after the files are closed, because a failed close adds an error.
    output_.AddLine("Done - " + std::to_string(errors_) + " error(s), " + std::to_string(warnings_) + " warning(s)");
    CloseSources();
    running_ = false;
    pass_ = 0;
    session_.InvalidateWatchAddresses();
}

void Assembly::ReadLine()
{
    current_.haveLine = current_.reader && current_.reader->ReadLine(current_.line);
    current_.lineTooLong = current_.haveLine && current_.reader->LineTooLong();
}

void Assembly::ReadNextLine()
{
    ReadLine();
    ++current_.lineNumber;
}

void Assembly::PopInclude()
{
    current_ = std::move(includes_.back());
    includes_.pop_back();
    // The waiting frame still holds its INCLUDE line, so reading moves past it.
    ReadNextLine();
}

void Assembly::CloseSources()
{
    includes_.clear();
    current_.reader.reset();
    current_.haveLine = false;
    current_.line.clear();
}

bool Assembly::OpenIncludeFile(const std::string &path, bool nested)
{
    std::string full = path;
    if (full.find('/') == std::string::npos) {
        std::error_code error;
        std::filesystem::path absolute = std::filesystem::absolute(full, error);
        if (!error)
            full = absolute.string();
    }
    full = platform::resolveIgnoringCase(full);
    // The file is added to the session's list even when it then fails to open.
    const int index = session_.AddSourceFile(full);
    auto reader = std::make_unique<CBufferedFile>();
    bool opened = reader->Open(full);
    // A file that includes itself, directly or not, would nest without end.
    if (opened && nested) {
        opened = !(current_.reader && reader->SameFileAs(*current_.reader));
        // Only the files now open are compared, so the same file may be included twice in a row,
        // but not from within itself.
        for (const IncludeFrame &frame : includes_)
            opened = opened && !(frame.reader && reader->SameFileAs(*frame.reader));
    }
    if (!opened) {
        ReportAsmError("Unable to open include file: " + full);
        return false;
    }
    if (nested)
        includes_.push_back(std::move(current_));
    // On failure this point is not reached, and current_ keeps the including file and its line.
    current_ = IncludeFrame{};
    current_.reader = std::move(reader);
    current_.fileName = full;
    current_.fileIndex = index;
    current_.lineNumber = 0;
    ReadLine();
    return true;
}

void Assembly::OpenOutput(platform::OutputFile &file, const char *extension)
{
    if (!file.open(OutputPath(extension))) {
        output_.AddLine("Error: " + file.failure());
        ++errors_;
    }
}

void Assembly::PutInPlace(platform::OutputFile &file)
{
    if (file.isOpen() && !file.close()) {
        output_.AddLine("Error: " + file.failure());
        ++errors_;
    }
}

std::string Assembly::OutputPath(const char *extension) const
{
    const std::size_t slash = mainPath_.rfind('/');
    const std::size_t dot = mainPath_.rfind('.');
    // A dot counts only in the file name: with .HEX, /src/main.asm gives /src/main.HEX, but
    // /a.b/prog gives /a.b/prog.HEX.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        return mainPath_.substr(0, dot) + extension;
    return mainPath_ + extension;
}

}  // namespace petrel

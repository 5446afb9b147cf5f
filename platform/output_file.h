#pragma once
// The output files of the tools (hex, object, listing, map, symbol and error
// files, libraries, preprocessed copies): each is written whole or not at
// all, as SaveStream writes, so a run that fails never leaves a truncated
// file that looks like a result. An output that cannot be written does not
// leave an older file of its name behind either, which would pass for this
// run's output: the older file is removed (one the user may not write
// stays), and the failure says so.

#include "platform/export.h"
#include "platform/files.h"

#include <string>
#include <string_view>

namespace platform {

// What a tool says of an output it could not write, errno value error:
// "cannot write "PATH": REASON", then what became of an older file of that
// name: "; the older file was removed" when it was removed here, "; an
// older file of that name is left as it was" when it stays (one the user may
// not write, or one reached through a symbolic link). Where there is no
// file, or a folder or a device, the reason alone says it.
[[nodiscard]] PLATFORM_API std::string dropFailedOutput(const std::string &path, int error);

// Removes an older output of a run that writes none this time; true when a
// file was removed. A file the user may not write, or a symbolic link,
// stays.
PLATFORM_API bool removeOlderOutput(const std::string &path);

class PLATFORM_API OutputFile {
public:
    enum class LineEnds { AsWritten, CrLf };

    OutputFile() = default;
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    // Starts the file beside path; false when it cannot be made, with the
    // report in failure(). With CrLf every '\n' written goes out as CR LF.
    bool open(const std::string &path, LineEnds ends = LineEnds::AsWritten);
    bool isOpen() const { return stream_.isOpen(); }
    // Ignored when not open.
    void write(std::string_view bytes);
    // Puts the file in place; false when it could not be written whole,
    // with the report in failure(). True for a file never opened.
    bool close();
    // Forgets the new file; an older one stays as it was.
    void drop() { stream_.drop(); }

    const std::string &path() const { return path_; }
    // The report of the last open() or close() that failed; empty otherwise.
    const std::string &failure() const { return failure_; }

private:
    bool fail(int error);

    SaveStream stream_;
    std::string path_;
    std::string failure_;
    std::string translated_;
    LineEnds ends_ = LineEnds::AsWritten;
};

// The whole file at once, as OutputFile writes it; the failure report, or
// empty when it was written.
[[nodiscard]] PLATFORM_API std::string writeOutputFile(const std::string &path, std::string_view bytes,
                                                       OutputFile::LineEnds ends = OutputFile::LineEnds::AsWritten);

}  // namespace platform

/*
 * Writes an output through a SaveStream and turns a failure into a report. The order is open,
 * write, close; write returns nothing, and the commit in close decides whether the output counts.
 * A failed open or close goes through fail, which deals with the older file and keeps the text for
 * failure().
 */
#include "platform/output_file.h"

#include "platform/textfile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool removeOlderOutput(const std::string &path)
{
    // A file the user made read-only is kept, not taken for a stale result;
    // so is one reached through a link.
    const int saved = errno;
    // lstat sees a link itself, which is then no regular file. unlink asks only for write
    // permission on the folder, so without the faccessat test a read-only file would be removed
    // too.
    struct stat older {};
    const bool removed = ::lstat(path.c_str(), &older) == 0 && S_ISREG(older.st_mode) &&
        ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 && ::unlink(path.c_str()) == 0;
    errno = saved;
    return removed;
}

std::string dropFailedOutput(const std::string &path, int error)
{
    std::string text = "cannot write \"" + path + "\": " + std::strerror(error);
    struct stat older {};
    // stat follows links, unlike the lstat in removeOlderOutput: a link to a regular file passes
    // here, is not removed there, and gets the second text.
    if (::stat(path.c_str(), &older) == 0 && S_ISREG(older.st_mode))
        text += removeOlderOutput(path) ? "; the older file was removed" : "; an older file of that name is left as it was";
    // Otherwise there is no older file, or something else in its place,
    // which the reason names.
    errno = error;
    return text;
}

bool OutputFile::fail(int error)
{
    failure_ = dropFailedOutput(path_, error);
    errno = error;
    return false;
}

bool OutputFile::open(const std::string &path, LineEnds ends)
{
    path_ = path;
    ends_ = ends;
    failure_.clear();
    if (stream_.create(path) != FileError::None)
        return fail(errno);
    return true;
}

void OutputFile::write(std::string_view bytes)
{
    if (ends_ == LineEnds::AsWritten || bytes.find('\n') == std::string_view::npos) {
        stream_.write(bytes);
        return;
    }
    translated_.clear();
    appendWithCrLf(translated_, bytes);
    stream_.write(translated_);
}

bool OutputFile::close()
{
    // failure_ is not touched here, so the report of a failed open is kept.
    if (!stream_.isOpen())
        return true;
    if (stream_.commit(SaveSync::No) != FileError::None)
        return fail(errno);
    return true;
}

std::string writeOutputFile(const std::string &path, std::string_view bytes, OutputFile::LineEnds ends)
{
    OutputFile file;
    if (file.open(path, ends)) {
        file.write(bytes);
        file.close();
    }
    return file.failure();
}

}  // namespace platform

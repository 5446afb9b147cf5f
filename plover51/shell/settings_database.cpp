#include "plover51/shell/settings_database.h"

#include "platform/files.h"
#include "plover51/debug/record_version.h"
#include "plover51/shell/message_boxes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plover51 {

namespace {

// A string the file may lack: none at the very end of the bytes, or when it
// is read empty. A string cut short is damage, not an older file.
std::optional<std::string> readOptionalString(platform::ArchiveReader &archive)
{
    if (archive.atEnd())
        return std::nullopt;
    std::string text = archive.readString();
    if (text.empty())
        return std::nullopt;
    return text;
}

// A name beside path that nothing has yet: <path>.bad, <path>.bad-2, ...
// An earlier copy set aside is never replaced.
constexpr int MaxAsideNames = 100;

std::string asideName(const std::string &path, int n)
{
    return path + ".bad" + (n == 1 ? std::string() : "-" + std::to_string(n));
}

// Renames the file to the first free name.
bool moveAside(const std::string &path, std::string &aside)
{
    for (int n = 1; n <= MaxAsideNames; ++n) {
        aside = asideName(path, n);
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
            return true;
        // A file system that cannot rename without replacing can link.
        if ((errno == EINVAL || errno == ENOSYS) && ::link(path.c_str(), aside.c_str()) == 0)
            return ::unlink(path.c_str()) == 0;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// Writes the bytes to a new file of the first free name.
bool copyAside(const std::string &path, std::string_view bytes, std::string &aside)
{
    for (int n = 1; n <= MaxAsideNames; ++n) {
        aside = asideName(path, n);
        const int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return false;
        bool ok = true;
        while (ok && !bytes.empty()) {
            const ssize_t written = ::write(fd, bytes.data(), bytes.size());
            ok = written > 0 || (written < 0 && errno == EINTR);
            if (written > 0)
                bytes.remove_prefix(static_cast<std::size_t>(written));
        }
        const int reason = errno;
        ok = ::fsync(fd) == 0 && ok;
        ::close(fd);
        if (!ok) {
            ::unlink(aside.c_str());
            errno = reason;
        }
        return ok;
    }
    return false;
}

// A damaged file is moved aside to be looked at later; a symbolic link
// stays, and what it names is copied aside instead. A folder, a FIFO or
// a device found at the path is no database at all: it stays as it is.
void setAside(const std::string &path, const std::string &problem, const platform::FileRead &file)
{
    struct stat found {};
    const bool link = ::lstat(path.c_str(), &found) == 0 && S_ISLNK(found.st_mode);
    if (file.error == platform::FileError::NotRegularFile || (link && file.error != platform::FileError::None)) {
        FormatMessageBox(MB_ICONWARNING,
                         "The settings database\r\n%s\r\ncannot be read: %s.\r\n\r\nIt is left as it is, and the "
                         "default settings are used.",
                         path.c_str(), problem.c_str());
        return;
    }
    std::string aside;
    if (link ? copyAside(path, file.bytes, aside) : moveAside(path, aside)) {
        FormatMessageBox(MB_ICONWARNING,
                         link ? "The settings database\r\n%s\r\ncannot be read: %s.\r\n\r\nIt has been copied to\r\n%s\r\n"
                                "and the default settings are used."
                              : "The settings database\r\n%s\r\ncannot be read: %s.\r\n\r\nIt has been renamed to\r\n%s\r\n"
                                "and the default settings are used.",
                         path.c_str(), problem.c_str(), aside.c_str());
    } else {
        FormatMessageBox(MB_ICONWARNING,
                         "The settings database\r\n%s\r\ncannot be read: %s.\r\n\r\nIt cannot be set aside (%s).\r\n"
                         "The default settings are used.",
                         path.c_str(), problem.c_str(), std::strerror(errno));
    }
}

}  // namespace

std::vector<std::uint8_t> writeSettingsDatabase(const BreakpointList &breakpoints, const WatchList &watches,
                                                std::string_view asmOptions, std::string_view cOptions)
{
    platform::ArchiveWriter archive;
    archive.writeDword(ProjectFileVersion);
    writeBreakpointList(archive, breakpoints);
    writeWatchList(archive, watches);
    archive.writeString(asmOptions);
    archive.writeString(cOptions);
    return archive.take();
}

SettingsDatabaseContent readSettingsDatabase(std::span<const std::uint8_t> bytes, MemoryPages *pages)
{
    platform::ArchiveReader archive(bytes);
    SettingsDatabaseContent content;
    content.version = archive.readDword();
    if (content.version < ProjectFileVersion)
        return content;
    content.breakpoints = readBreakpointList(archive);
    content.watches = readWatchList(archive, pages);
    content.asmOptions = readOptionalString(archive);
    content.cOptions = readOptionalString(archive);
    return content;
}

DatabaseFileLoad loadSettingsDatabaseFile(const std::string &path, MemoryPages *pages)
{
    DatabaseFileLoad result;
    const platform::FileRead file = platform::readWholeFile(path, MaxSettingsDatabaseBytes);
    switch (file.error) {
    case platform::FileError::None: break;
    case platform::FileError::NotRegularFile:
        setAside(path, "it is not a regular file", file);
        result.status = DatabaseFileStatus::SetAside;
        return result;
    case platform::FileError::TooLarge:
        setAside(path, "it is larger than a settings database can be", file);
        result.status = DatabaseFileStatus::SetAside;
        return result;
    default: return result;  // missing or unreadable: the defaults, and the file is left alone
    }
    try {
        const auto *bytes = reinterpret_cast<const std::uint8_t *>(file.bytes.data());
        result.content = readSettingsDatabase(std::span(bytes, file.bytes.size()), pages);
        result.status = DatabaseFileStatus::Loaded;
    } catch (const BadVersionError &e) {
        setAside(path, "it holds " + e.description(), file);
        result.status = DatabaseFileStatus::SetAside;
    } catch (const platform::ArchiveError &e) {
        setAside(path, e.what(), file);
        result.status = DatabaseFileStatus::SetAside;
    }
    return result;
}

bool saveSettingsDatabaseFile(const std::string &path, const BreakpointList &breakpoints, const WatchList &watches,
                              std::string_view asmOptions, std::string_view cOptions)
{
    const std::vector<std::uint8_t> bytes = writeSettingsDatabase(breakpoints, watches, asmOptions, cOptions);
    const std::string_view text(reinterpret_cast<const char *>(bytes.data()), bytes.size());
    return platform::saveFile(path, text) == platform::FileError::None;
}

}  // namespace plover51

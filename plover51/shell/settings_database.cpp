#include "plover51/shell/settings_database.h"

#include "platform/files.h"
#include "plover51/debug/record_version.h"
#include "plover51/shell/message_boxes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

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

void setAside(const std::string &path, const std::string &problem)
{
    const std::string aside = path + ".bad";
    if (std::rename(path.c_str(), aside.c_str()) == 0) {
        FormatMessageBox(MB_ICONWARNING,
                         "The settings database\r\n%s\r\ncannot be read: %s.\r\n\r\nIt has been renamed to\r\n%s\r\n"
                         "and the default settings are used.",
                         path.c_str(), problem.c_str(), aside.c_str());
    } else {
        FormatMessageBox(MB_ICONWARNING,
                         "The settings database\r\n%s\r\ncannot be read: %s.\r\n\r\nIt cannot be renamed (%s).\r\n"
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
        setAside(path, "it is not a regular file");
        result.status = DatabaseFileStatus::SetAside;
        return result;
    case platform::FileError::TooLarge:
        setAside(path, "it is larger than a settings database can be");
        result.status = DatabaseFileStatus::SetAside;
        return result;
    default: return result;  // missing or unreadable: the defaults, and the file is left alone
    }
    try {
        const auto *bytes = reinterpret_cast<const std::uint8_t *>(file.bytes.data());
        result.content = readSettingsDatabase(std::span(bytes, file.bytes.size()), pages);
        result.status = DatabaseFileStatus::Loaded;
    } catch (const BadVersionError &e) {
        setAside(path, "it holds " + e.description());
        result.status = DatabaseFileStatus::SetAside;
    } catch (const platform::ArchiveError &e) {
        setAside(path, e.what());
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

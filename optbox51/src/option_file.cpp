#include "option_file.h"

#include "interfaces/optboxutil/property_string.h"
#include "platform/textfile.h"

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace optbox51 {

std::optional<std::string> readOptionFile(const std::string &path)
{
    std::optional<std::string> raw = platform::readFile(path);
    if (!raw || raw->find('\0') != std::string::npos)
        return std::nullopt;
    std::string text;
    platform::LineReader reader(*raw);
    while (auto line = reader.next()) {
        text += *line;
        if (reader.lastLineEnded())
            text += '\n';
    }
    if (text.size() > MaxPropertyStringLength)
        return std::nullopt;
    return text;
}

bool writeOptionFile(const std::string &path, std::string_view text)
{
    // Created like any new file (the umask applies); a replaced file keeps
    // its permissions.
    static std::atomic<unsigned> counter{0};
    std::string temporary = path + ".~" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0)
        return false;
    struct stat old;
    if (stat(path.c_str(), &old) == 0)
        fchmod(fd, old.st_mode & 07777);
    close(fd);
    platform::TextModeWriter writer;
    bool written = writer.open(temporary);
    writer.write(text);
    written = writer.close() && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace optbox51

#include "option_file.h"

#include "interfaces/optboxutil/property_string.h"
#include "platform/textfile.h"

namespace optbox51 {

std::optional<std::string> readOptionFile(const std::string &path)
{
    // A CR LF pair shrinks to one character, so a longer file can hold no
    // option string.
    const platform::FileRead raw = platform::readWholeFile(path, 2 * MaxPropertyStringLength);
    if (!raw.ok() || raw.bytes.find('\0') != std::string::npos)
        return std::nullopt;
    std::string text;
    platform::LineReader reader(raw.bytes);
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
    return platform::saveTextFile(path, text) == platform::FileError::None;
}

}  // namespace optbox51

/*
 * Finds the files a source includes, directly or through other includes. ScanIncludes starts a
 * Scanner, which reads a file, picks a dialect from its kind and runs a DirectiveReader over the
 * text. The reader calls back for each name, and the callback resolves it, records it and scans
 * that file before the reader goes on, so the result is in depth-first order. The visited set is
 * shared by the whole scan and ends include cycles.
 */
#include "plover51/project/include_scan.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "plover51/shell/file_kind.h"
#include "plover51/shell/path_helpers.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string_view>

namespace plover51 {

namespace {

constexpr std::size_t MaxDirectiveLength = 512;
constexpr std::size_t MaxNameLength = 260;

enum class Dialect { C, Assembly, OlderAssembly };

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

bool equalsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// One pass over a file's text; the names it includes, in order, each with
// whether it was written in angle brackets.
class DirectiveReader {
public:
    DirectiveReader(std::string_view text, Dialect dialect) : text_(text), dialect_(dialect) {}

    // Each branch moves pos_ forward, which is what ends the loop. Comments are tested before "#",
    // so a directive inside a comment that starts a token is passed over.
    template <typename Found> void read(Found found)
    {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (isSpace(c)) {
                ++pos_;
            } else if (dialect_ != Dialect::C && c == ';') {
                skipLine();
            } else if (dialect_ == Dialect::C && startsWith("/*")) {
                const std::size_t end = text_.find("*/", pos_ + 2);
                // An unclosed comment runs to the end of the text.
                pos_ = end == std::string_view::npos ? text_.size() : end + 2;
            } else if (dialect_ == Dialect::C && startsWith("//")) {
                skipLine();
            } else if (c == '#' && isIncludeWord()) {
                directive(found);
            } else {
                // The rest of the token goes too, so the "#" in "a#include" starts nothing.
                skipToken();
            }
        }
    }

private:
    bool startsWith(std::string_view s) const { return text_.substr(pos_, s.size()) == s; }

    void skipLine()
    {
        while (pos_ < text_.size() && text_[pos_] != '\n' && text_[pos_] != '\r')
            ++pos_;
    }

    void skipToken()
    {
        while (pos_ < text_.size() && !isSpace(text_[pos_]))
            ++pos_;
    }

    // "#" then a word equal to "include"; on success the position is after it.
    bool isIncludeWord()
    {
        std::size_t end = pos_ + 1;
        while (end < text_.size() && isWordChar(text_[end]) && end - pos_ - 1 < MaxDirectiveLength)
            ++end;
        // Case is ignored and the whole word must match: "#INCLUDE" passes, "#includes" does not
        // and leaves pos_ unchanged.
        if (!equalsNoCase(text_.substr(pos_ + 1, end - pos_ - 1), "include"))
            return false;
        pos_ = end;
        return true;
    }

    template <typename Found> void directive(Found found)
    {
        if (dialect_ == Dialect::OlderAssembly) {
            olderDirective(found);
            return;
        }
        // isSpace covers line ends, so in these two dialects the name may stand on a later line.
        while (pos_ < text_.size() && isSpace(text_[pos_]))
            ++pos_;
        if (pos_ >= text_.size())
            return;
        if (text_[pos_] == '"')
            quotedName(found);
        else if (text_[pos_] == '<' && dialect_ == Dialect::C)
            bracketedName(found);
    }

    template <typename Found> void quotedName(Found found)
    {
        std::string name;
        ++pos_;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            // A name still open at the line's end is dropped, and reading goes on from there.
            if (c == '\n' || c == '\r')
                return;
            if (c == '"') {
                // A doubled quote stands for one quote within the name: "a""b.inc" in the text
                // yields a"b.inc.
                if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
                    name += '"';
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                if (!name.empty() && name.size() <= MaxNameLength)
                    found(name, false);
                return;
            }
            name += c;
            ++pos_;
        }
    }

    template <typename Found> void bracketedName(Found found)
    {
        const std::size_t end = text_.find('>', pos_ + 1);
        const std::size_t lineEnd = text_.find_first_of("\r\n", pos_ + 1);
        // The ">" must come before the line ends. On a last line without a line break lineEnd is
        // npos, which no found position exceeds, so the name is still accepted.
        if (end == std::string_view::npos || end > lineEnd) {
            skipToken();
            return;
        }
        const std::string_view name = text_.substr(pos_ + 1, end - pos_ - 1);
        pos_ = end + 1;
        if (!name.empty() && name.size() <= MaxNameLength)
            found(std::string(name), true);
    }

    // The older assembler's form: the rest of the line after the blanks,
    // without the quotes or brackets around it.
    template <typename Found> void olderDirective(Found found)
    {
        // Only blanks and tabs are skipped here, so a directive with nothing after it does not
        // take the next line as its name.
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t'))
            ++pos_;
        const std::size_t start = pos_;
        skipLine();
        std::string_view rest = text_.substr(start, pos_ - start);
        while (!rest.empty() && isSpace(rest.back()))
            rest.remove_suffix(1);
        // The size test keeps a lone quote from counting as both ends. Thus <x.inc> and "x.inc"
        // both give x.inc, and neither is reported as bracketed.
        if (rest.size() >= 2 &&
            ((rest.front() == '"' && rest.back() == '"') || (rest.front() == '<' && rest.back() == '>')))
            rest = rest.substr(1, rest.size() - 2);
        if (!rest.empty() && rest.size() <= MaxNameLength)
            found(std::string(rest), false);
    }

    std::string_view text_;
    Dialect dialect_;
    std::size_t pos_ = 0;
};

// Makes different spellings of a path compare equal by its text alone: "a/../b.h" and "b.h" give
// the same key, and the file need not exist. If the current folder cannot be had, the path is
// normalized as given.
std::string normalKey(const std::string &path)
{
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    return (error ? std::filesystem::path(path) : full).lexically_normal().string();
}

// Holds references to the settings and the result, so both must outlive it. path is the name to
// report, while readFrom is the resolved file to open.
class Scanner {
public:
    Scanner(const IncludeScanSettings &settings, IncludeScan &result) : settings_(settings), result_(result) {}

    void scan(const std::string &path, const std::string &readFrom)
    {
        // A file of another kind has already been listed by its includer; it is just not opened,
        // nor reported as missing.
        const int kind = GetFileKind(path);
        Dialect dialect;
        if (kind == CFileKind)
            dialect = Dialect::C;
        else if (kind == AssemblyFileKind)
            dialect = settings_.toolChain == 1 ? Dialect::OlderAssembly : Dialect::Assembly;
        else
            return;
        const platform::FileRead file = platform::readWholeFile(readFrom, platform::kMaxTextFileBytes);
        if (!file.ok()) {
            // Compares addresses, not text: start passes source_ itself, so an unreadable top file
            // is left out of missing while an unreadable include is added.
            if (&path != &source_)
                result_.missing.push_back(path);
            return;
        }
        DirectiveReader(file.bytes, dialect).read([this](const std::string &written, bool bracketed) {
            std::string name = platform::toSlashes(written);
            // Bracketed names are placed under the include directory first; IncludedFilePath adds
            // the base folder only if the result is still relative.
            if (bracketed)
                name = JoinPath(settings_.includeDirectory, name);
            const std::string readPath = IncludedFilePath(name, settings_);
            // The key is entered before the nested scan, so two files that include each other stop
            // here. A file reached twice is listed once, under its first spelling.
            if (!visited_.insert(normalKey(readPath)).second)
                return;
            result_.files.push_back(name);
            // The path argument refers to an element of result_.files, which may move when nested
            // scans append, so scan must not use path once reading has begun.
            scan(result_.files.back(), readPath);
        });
    }

    void start(const std::string &source)
    {
        source_ = source;
        // With the source itself marked as visited, an include that leads back to it is not
        // listed.
        visited_.insert(normalKey(source));
        scan(source_, source_);
    }

private:
    const IncludeScanSettings &settings_;
    IncludeScan &result_;
    std::set<std::string> visited_;
    std::string source_;
};

}  // namespace

// The name must not be empty, since front() is called on it; the reader passes on no empty names.
// An absolute name, or any name without a base folder, is used as it stands before the lookup that
// ignores case.
std::string IncludedFilePath(const std::string &name, const IncludeScanSettings &settings)
{
    const std::string path =
        name.front() == '/' || settings.baseFolder.empty() ? name : JoinPath(settings.baseFolder, name);
    return platform::resolveIgnoringCase(path);
}

IncludeScan ScanIncludes(const std::string &source, const IncludeScanSettings &settings)
{
    IncludeScan result;
    Scanner(settings, result).start(source);
    return result;
}

}  // namespace plover51

#pragma once
// The bytes a source file held when it was loaded (or last saved), line by
// line, so that a save writes back exactly what the user did not edit.
//
// The editor's buffer has its own form: tabs become blanks and every line
// ends with a carriage return. A save therefore compares the lines as they
// are now with the lines of the file: a line left as it was is written with
// its own bytes (tabs, line end and all); in an edited line the bytes before
// and after the edit are kept where they still read the same. Only new and
// edited text takes the buffer's form, and new line ends take the file's
// own: the first one it has, CR LF, LF or CR, or LF for a new file.
//
//     FileImage image;
//     image.Take(bytes, 8);          // as the loader expanded the tabs
//     ... edits ...
//     std::string file = image.Compose(lines);

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace petrel {

class FileImage {
public:
    // The bytes of a file whose tabs the loader expanded with tabWidth.
    void Take(std::string bytes, int tabWidth);
    // The bytes a save wrote in place of the file; tabs as before.
    void Saved(std::string bytes) { Take(std::move(bytes), tabWidth_); }

    // The line end new lines get.
    std::string_view LineEnd() const { return lineEnd_; }
    bool HoldsNul() const { return bytes_.find('\0') != std::string::npos; }

    // The file for these lines (without their ends; the last has none).
    std::string Compose(const std::vector<std::string_view> &lines) const;

    // A line of the file as the loader puts it in the buffer.
    std::string Expanded(std::string_view raw) const;

private:
    struct Line {
        std::size_t begin;
        std::size_t length;  // without its end
        std::size_t end;     // bytes of its end: 0, 1 (CR or LF) or 2 (CR LF)
    };
    std::string_view Raw(std::size_t i) const { return {bytes_.data() + lines_[i].begin, lines_[i].length}; }
    std::string_view End(std::size_t i) const
    {
        return {bytes_.data() + lines_[i].begin + lines_[i].length, lines_[i].end};
    }
    bool Same(std::size_t i, std::string_view now) const;
    // An edited line: its old bytes where they still read the same.
    void Rewrite(std::size_t i, std::string_view now, std::string &out) const;

    std::string bytes_;
    std::vector<Line> lines_;
    int tabWidth_ = 8;
    std::string lineEnd_ = "\n";
};

}  // namespace petrel

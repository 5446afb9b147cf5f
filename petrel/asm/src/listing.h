// The listing file's pages: a header on each page, a form feed when a page
// is full, the title, subtitle and margins the directives set.
#pragma once

#include "petrel/asm/assembler.h"
#include "platform/output_file.h"

#include <string>
#include <string_view>

namespace petrel {

// Text for an output file, written to it in blocks: the file would gather
// smaller writes again in a buffer that grows step by step. Room is kept
// for a full block and a long line, since a block that grows is copied,
// every page of it touched again.
class OutputBlock {
public:
    static constexpr std::size_t kBytes = std::size_t{1} << 16;

    // The text to append to in place, then Appended.
    std::string &Text()
    {
        if (text_.capacity() < 2 * kBytes)
            text_.reserve(2 * kBytes);
        return text_;
    }
    // Writes a full block.
    void Appended(platform::OutputFile &file)
    {
        if (text_.size() >= kBytes) {
            file.write(text_);
            text_.clear();
        }
    }
    void Write(platform::OutputFile &file, std::string_view text)
    {
        Text() += text;
        Appended(file);
    }
    // Writes the rest, before the file is put in place.
    void End(platform::OutputFile &file)
    {
        file.write(text_);
        text_.clear();
    }
    void Clear() { text_.clear(); }

private:
    std::string text_;
};

class Listing {
public:
    static constexpr int kSourceColumn = 25;  // where the source text starts

    // Defaults of a new run: page length 66, top margin 5, bottom margin 4,
    // page 1, no title.
    void Reset();
    // Starts writing to an open file: the first page header.
    void Begin(platform::OutputFile &file, const std::string &mainPath, const ListingClock &clock);
    // Writes what is held and lets go of the file.
    void End();
    bool IsOpen() const { return file_ != nullptr; }

    // One line (its CR LF added); a full page is ended first.
    void Line(std::string_view text);
    // The same, with the line built in place: fill(text) appends it.
    template <typename Fill> void BuildLine(Fill &&fill)
    {
        if (file_ == nullptr)
            return;
        BeginLine();
        fill(held_.Text());
        EndLine();
    }
    void NewPage();

    int PageLength() const { return pageLength_; }
    int TopMargin() const { return topMargin_; }
    int BottomMargin() const { return bottomMargin_; }
    void SetPageLength(int lines) { pageLength_ = lines; }
    void SetTopMargin(int lines) { topMargin_ = lines; }
    void SetBottomMargin(int lines) { bottomMargin_ = lines; }
    void SetTitle(std::string text) { title_ = std::move(text); }
    void SetSubtitle(std::string text) { subtitle_ = std::move(text); }

private:
    void Header();
    void BeginLine();
    void EndLine();

    platform::OutputFile *file_ = nullptr;
    std::string mainPath_;
    const ListingClock *clock_ = nullptr;
    int pageLength_ = 66;
    int topMargin_ = 5;
    int bottomMargin_ = 4;
    int lineOnPage_ = 1;
    int page_ = 1;
    std::string title_;
    std::string subtitle_;
    // One write a line would cost more than making the line.
    OutputBlock held_;
};

// Blanks from the text's end up to the source column, for a line that
// begins at text[start].
void padToSourceColumn(std::string &text, std::size_t start = 0);

}  // namespace petrel

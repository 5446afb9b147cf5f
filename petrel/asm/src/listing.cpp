/*
 * Lays the listing out in pages, appending to a held block that goes to the file when it is full
 * and at End. Begin writes the first header; after that each line first checks for a full page, is
 * appended in place and is then counted. Margins and titles are reset by Reset alone, so those set
 * before Begin already shape the first page.
 */
#include "listing.h"

#include "text.h"

namespace petrel {

void padToSourceColumn(std::string &text, std::size_t start)
{
    const std::size_t length = text.size() - start;
    // Ten characters get 14 blanks, so the source begins as the 25th character; 24 or more get
    // none.
    if (length < Listing::kSourceColumn - 1)
        text.append(Listing::kSourceColumn - 1 - length, ' ');
}

void Listing::Reset()
{
    file_ = nullptr;
    held_.Clear();
    pageLength_ = 66;
    topMargin_ = 5;
    bottomMargin_ = 4;
    lineOnPage_ = 1;
    page_ = 1;
    title_.clear();
    subtitle_.clear();
}

void Listing::Begin(platform::OutputFile &file, const std::string &mainPath, const ListingClock &clock)
{
    file_ = &file;
    mainPath_ = mainPath;
    // Only pointers to the file and the clock are kept, so both must live until End.
    clock_ = &clock;
    Header();
}

void Listing::Header()
{
    // "8051 Assembler           Version 1.00   %02d/%02d/%02d %02d:%02d:%02d
    // Page %d", without printf: a long listing has a header every page.
    const std::tm now = (*clock_)();
    std::string &held = held_.Text();
    const auto twoDigits = [&held](int value, char after) {
        if (value >= 0 && value < 10)
            held += '0';
        appendDecimal(held, value);
        held += after;
    };
    held += "8051 Assembler           Version 1.00   ";
    twoDigits(now.tm_mon + 1, '/');
    twoDigits(now.tm_mday, '/');
    twoDigits(now.tm_year % 100, ' ');
    twoDigits(now.tm_hour, ':');
    twoDigits(now.tm_min, ':');
    twoDigits(now.tm_sec, ' ');
    held += "   Page ";
    appendDecimal(held, page_);
    held += "\r\n";
    held += mainPath_;
    held += "\r\n";
    held += title_;
    held += "\r\n";
    if (page_ > 1)
        held += subtitle_;
    held += "\r\n";
    for (int i = 4; i < topMargin_; ++i)
        held += "\r\n";
    lineOnPage_ = topMargin_ + 1;
}

void Listing::NewPage()
{
    if (file_ == nullptr)
        return;
    held_.Text() += '\f';
    ++page_;
    Header();
}

void Listing::End()
{
    if (file_ != nullptr)
        held_.End(*file_);
    held_.Clear();
    file_ = nullptr;
}

void Listing::Line(std::string_view text)
{
    BuildLine([text](std::string &out) { out += text; });
}

void Listing::BeginLine()
{
    // Every page takes at least one line, whatever the margins.
    if (lineOnPage_ > pageLength_ - bottomMargin_)
        NewPage();
}

void Listing::EndLine()
{
    held_.Text() += "\r\n";
    ++lineOnPage_;
    held_.Appended(*file_);
}

}  // namespace petrel

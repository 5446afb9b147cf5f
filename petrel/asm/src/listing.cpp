#include "listing.h"

#include <cstdio>

namespace petrel {

void padToSourceColumn(std::string &text)
{
    if (text.size() < Listing::kSourceColumn - 1)
        text.append(Listing::kSourceColumn - 1 - text.size(), ' ');
}

void Listing::Reset()
{
    file_ = nullptr;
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
    clock_ = &clock;
    Header();
}

void Listing::Header()
{
    const std::tm now = (*clock_)();
    char line[128];
    std::snprintf(line, sizeof line,
                  "%s Assembler           Version %d.%02d   %02d/%02d/%02d %02d:%02d:%02d    Page %d\r\n", "8051", 1, 0,
                  now.tm_mon + 1, now.tm_mday, now.tm_year % 100, now.tm_hour, now.tm_min, now.tm_sec, page_);
    text_ = line;
    text_ += mainPath_;
    text_ += "\r\n";
    text_ += title_;
    text_ += "\r\n";
    if (page_ > 1)
        text_ += subtitle_;
    text_ += "\r\n";
    for (int i = 4; i < topMargin_; ++i)
        text_ += "\r\n";
    file_->write(text_);
    lineOnPage_ = topMargin_ + 1;
}

void Listing::NewPage()
{
    if (file_ == nullptr)
        return;
    file_->write("\f");
    ++page_;
    Header();
}

void Listing::Line(std::string_view text)
{
    if (file_ == nullptr)
        return;
    // Every page takes at least one line, whatever the margins.
    if (lineOnPage_ > pageLength_ - bottomMargin_)
        NewPage();
    file_->write(text);
    file_->write("\r\n");
    ++lineOnPage_;
}

}  // namespace petrel

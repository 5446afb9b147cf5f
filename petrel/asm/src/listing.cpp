#include "listing.h"

#include <cstdio>

namespace petrel {
namespace {

constexpr std::size_t kHeldBytes = 1 << 16;

}  // namespace

void padToSourceColumn(std::string &text, std::size_t start)
{
    const std::size_t length = text.size() - start;
    if (length < Listing::kSourceColumn - 1)
        text.append(Listing::kSourceColumn - 1 - length, ' ');
}

void Listing::Reset()
{
    file_ = nullptr;
    held_.clear();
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
    // Room for a full block and a long line: a block that grows is copied,
    // every page of it touched again.
    held_.reserve(2 * kHeldBytes);
    Header();
}

void Listing::Header()
{
    const std::tm now = (*clock_)();
    char line[128];
    std::snprintf(line, sizeof line,
                  "%s Assembler           Version %d.%02d   %02d/%02d/%02d %02d:%02d:%02d    Page %d\r\n", "8051", 1, 0,
                  now.tm_mon + 1, now.tm_mday, now.tm_year % 100, now.tm_hour, now.tm_min, now.tm_sec, page_);
    held_ += line;
    held_ += mainPath_;
    held_ += "\r\n";
    held_ += title_;
    held_ += "\r\n";
    if (page_ > 1)
        held_ += subtitle_;
    held_ += "\r\n";
    for (int i = 4; i < topMargin_; ++i)
        held_ += "\r\n";
    lineOnPage_ = topMargin_ + 1;
}

void Listing::NewPage()
{
    if (file_ == nullptr)
        return;
    held_ += '\f';
    ++page_;
    Header();
}

void Listing::End()
{
    if (file_ != nullptr)
        file_->write(held_);
    held_.clear();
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
    held_ += "\r\n";
    ++lineOnPage_;
    if (held_.size() >= kHeldBytes) {
        file_->write(held_);
        held_.clear();
    }
}

}  // namespace petrel

#include "listing.h"

#include "text.h"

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
    // "8051 Assembler           Version 1.00   %02d/%02d/%02d %02d:%02d:%02d
    // Page %d", without printf: a long listing has a header every page.
    const std::tm now = (*clock_)();
    const auto twoDigits = [this](int value, char after) {
        if (value >= 0 && value < 10)
            held_ += '0';
        appendDecimal(held_, value);
        held_ += after;
    };
    held_ += "8051 Assembler           Version 1.00   ";
    twoDigits(now.tm_mon + 1, '/');
    twoDigits(now.tm_mday, '/');
    twoDigits(now.tm_year % 100, ' ');
    twoDigits(now.tm_hour, ':');
    twoDigits(now.tm_min, ':');
    twoDigits(now.tm_sec, ' ');
    held_ += "   Page ";
    appendDecimal(held_, page_);
    held_ += "\r\n";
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

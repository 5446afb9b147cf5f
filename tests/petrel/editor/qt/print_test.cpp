// Printing a source into a PDF, read back with pdftotext.
#include "view_test_support.h"

#include <QPrinter>
#include <QProcess>

using namespace petrel;
using petrel::test::ViewTest;

namespace {

// The text of each page of a PDF.
std::vector<std::vector<std::string>> pdfPages(const std::string &path)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral(SUITE_PDFTOTEXT),
                    {QStringLiteral("-layout"), QString::fromStdString(path), QStringLiteral("-")});
    // The lone "-" sends the text to standard output, which is read once the process has ended.
    // The -layout option keeps the blanks between the parts of the header.
    pdftotext.waitForFinished();
    std::vector<std::vector<std::string>> pages(1);
    std::string line;
    for (char c : pdftotext.readAllStandardOutput().toStdString()) {
        if (c == '\f') {
            pages.emplace_back();
        } else if (c == '\n') {
            // Blank lines are dropped, so the first entry of a page is its header and the rest are
            // printed source lines.
            if (line.find_first_not_of(' ') != std::string::npos)
                pages.back().push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    // A form feed ends a page, so the one after the last page opens an empty entry. Without any
    // output the result is an empty list.
    if (pages.back().empty())
        pages.pop_back();
    return pages;
}

class PrintTest : public ViewTest {
protected:
    std::vector<std::vector<std::string>> printed(const std::string &name)
    {
        const std::string pdf = file(name + ".pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        EXPECT_TRUE(view_->print(printer));
        EXPECT_FALSE(view_->isPrinting());
        return pdfPages(pdf);
    }
};

TEST_F(PrintTest, EveryLineOnceUnderAHeaderWithThePageNumber)
{
    std::string text;
    for (int i = 1; i <= 150; ++i)
        text += "LINE " + std::to_string(1000 + i) + "\n";
    start(text);
    const std::string path = "/src/listing.a51";
    doc_->SetPathName(path);

    const auto pages = printed("listing");
    ASSERT_GE(pages.size(), 2u);
    // The header is not a source line, hence the one less.
    const std::size_t perPage = pages.front().size() - 1;
    int next = 1001;
    for (std::size_t page = 0; page < pages.size(); ++page) {
        SCOPED_TRACE("page " + std::to_string(page + 1));
        const std::string &header = pages[page].front();
        EXPECT_EQ(header.find(path), header.find_first_not_of(' '));
        // The tail is cut by length: "Page 1" ending at index n starts at n - 6 - 1 + 2 = n - 5,
        // and "Page 12" at n - 6.
        EXPECT_EQ(header.substr(header.find_last_not_of(' ') - 6 - std::to_string(page + 1).size() + 2),
                  "Page " + std::to_string(page + 1));
        // The last page may be shorter.
        if (page + 1 < pages.size()) {
            EXPECT_EQ(pages[page].size() - 1, perPage);
        }
        for (std::size_t i = 1; i < pages[page].size(); ++i)
            EXPECT_NE(pages[page][i].find("LINE " + std::to_string(next++)), std::string::npos) << pages[page][i];
    }
    EXPECT_EQ(next, 1151);
    // Rounds up: with 60 lines a page, (150 + 59) / 60 gives 3 pages.
    EXPECT_EQ(pages.size(), (150 + perPage - 1) / perPage);
}

TEST_F(PrintTest, ALongPathGivesWayToTheTitle)
{
    start("NOP");
    // This path has 81 characters, too many for the header.
    doc_->SetPathName("/" + std::string(70, 'd') + "/short.a51");
    const auto pages = printed("long");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].front().find_first_not_of(' '), pages[0].front().find("short.a51 "));
    EXPECT_EQ(pages[0].front().find('/'), std::string::npos);
}

}  // namespace

// The manual's Markdown as HTML: each construct the pages use, with the ids
// GitHub gives headings, so links work in the repository and in the help.
#include "markdown.h"

#include <gtest/gtest.h>

namespace helpgen {
namespace {

// One conversion: the Markdown source and the exact body expected from it.
struct Case {
    const char *markdown;
    const char *body;
};

// Bodies are compared whole, line breaks included, so a change in the converter's spacing fails
// here even if a browser would show the same page. Several rows pin down edge cases: a bar inside
// a code span does not split the cell, a table may have a header and no rows, an asterisk between
// spaces or after a backslash stays text, and an anchor tag passes through while other angle
// brackets are escaped.
const Case kCases[] = {
    {"# Title\n\nA paragraph\nover two lines.\n", "<h1 id=\"title\">Title</h1>\n<p>A paragraph over two lines.</p>\n"},
    {"## The `ORG` directive (v2)\n", "<h2 id=\"the-org-directive-v2\">The <code>ORG</code> directive (v2)</h2>\n"},
    {"- one\n- two\n  - nested\n- three\n",
     "<ul>\n<li>one\n</li>\n<li>two\n<ul>\n<li>nested\n</li>\n</ul>\n</li>\n<li>three\n</li>\n</ul>\n"},
    {"1. first\n   more of it\n2. second\n", "<ol>\n<li>first more of it\n</li>\n<li>second\n</li>\n</ol>\n"},
    {"| a | b |\n|---|:-:|\n| `x|y` | 2 |\n",
     "<table>\n<tr><th>a</th><th>b</th></tr>\n<tr><td><code>x|y</code></td><td>2</td></tr>\n</table>\n"},
    {"```\nmov a,#<1>\n```\n", "<pre>mov a,#&lt;1&gt;\n</pre>\n"},
    {"See [the linker](linker.md#map-file) and [here](#top).\n",
     "<p>See <a href=\"linker.html#map-file\">the linker</a> and <a href=\"#top\">here</a>.</p>\n"},
    {"![The window](shot.png)\n", "<p><img src=\"shot.png\" alt=\"The window\"></p>\n"},
    {"| <a id=\"kw-org\"></a>`ORG` | sets |\n|---|---|\n",
     "<table>\n<tr><th><a id=\"kw-org\"></a><code>ORG</code></th><th>sets</th></tr>\n</table>\n"},
    {"**Bold**, *italic*, 2 * 3 * 4 and a\\*b.\n", "<p><b>Bold</b>, <i>italic</i>, 2 * 3 * 4 and a*b.</p>\n"},
    {"> Note: a <b> is text.\n", "<blockquote>\n<p>Note: a &lt;b&gt; is text.</p>\n</blockquote>\n"},
    {"R0_x and 1 < 2 & 3\n", "<p>R0_x and 1 &lt; 2 &amp; 3</p>\n"},
};

TEST(Markdown, EachConstructBecomesItsHtml)
{
    for (const Case &c : kCases)
        EXPECT_EQ(convertMarkdown(c.markdown).body, c.body) << c.markdown;
}

// The id is the heading in lower case with punctuation and emphasis marks dropped and spaces
// turned into hyphens. The second "Outputs" would clash with the first, so it becomes "outputs-1".
TEST(Markdown, HeadingsTakeGitHubsIdsAndRepeatedOnesANumber)
{
    const ConvertedPage page = convertMarkdown("# Build options\n## Outputs\n## Outputs\n## What's in a *map* file?\n");
    ASSERT_EQ(page.sections.size(), 4u);
    EXPECT_EQ(page.title, "Build options");
    EXPECT_EQ(page.sections[1].id, "outputs");
    EXPECT_EQ(page.sections[2].id, "outputs-1");
    EXPECT_EQ(page.sections[3].id, "whats-in-a-map-file");
    // The title loses the emphasis marks but, unlike the id, keeps its apostrophe and question
    // mark.
    EXPECT_EQ(page.sections[3].title, "What's in a map file?");
}

TEST(Markdown, ThePageListsItsAnchorsLinksImagesAndTheTextOfEachSection)
{
    const ConvertedPage page = convertMarkdown("# Top\nIntro [a](a.md).\n\n## Part\n"
                                               "| <a id=\"kw-db\"></a>DB | bytes |\n|---|---|\n\n"
                                               "![x](x.png)\n");
    // Heading ids and hand-written anchors go into the same list, since a link may lead to either.
    EXPECT_EQ(page.anchors, (std::vector<std::string>{"top", "part", "kw-db"}));
    // Links are listed as they appear in the HTML, with .md already changed to .html.
    EXPECT_EQ(page.links, std::vector<std::string>{"a.html"});
    EXPECT_EQ(page.images, std::vector<std::string>{"x.png"});
    ASSERT_EQ(page.sections.size(), 2u);
    // A section's text leaves out its heading and all markup: the table cells are joined by a
    // space, and the separator row and the image add nothing.
    EXPECT_EQ(page.sections[0].text, "Intro a.");
    EXPECT_EQ(page.sections[1].text, "DB bytes");
}

// The line reported is that of the opening fence, the third here, not the end of the text where
// the lack is noticed. The block is still closed in the body, so the HTML stays well formed.
TEST(Markdown, AnUnclosedCodeBlockIsReportedWithItsLine)
{
    const ConvertedPage page = convertMarkdown("# T\n\n```\ncode\n");
    EXPECT_EQ(page.problems, std::vector<std::string>{"line 3: the code block is not closed"});
    EXPECT_NE(page.body.find("<pre>code\n</pre>"), std::string::npos);
}

// The title is escaped on its way into the head, so "A & B" must arrive as "A &amp; B".
TEST(Markdown, TheDocumentCarriesTheTitleAndItsStyle)
{
    const std::string html = htmlDocument(convertMarkdown("# A & B\n"));
    EXPECT_NE(html.find("<title>A &amp; B</title>"), std::string::npos);
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(html.find("<style>"), std::string::npos);
}

}  // namespace
}  // namespace helpgen

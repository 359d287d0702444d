// The build-time documentation generator: README section to HTML page, --help text to the man
// page's option list.
#include "DocGen.h"

#include <gtest/gtest.h>

using namespace docgen;

namespace {

// An empty prefix list, so the table cases rewrite no link addresses.
const std::vector<std::pair<std::string, std::string>> kNoPrefixes;

// One table row: the test name, the Markdown input and the exact HTML expected.
struct TMarkdownCase {
    const char* Name;
    const char* Markdown;
    const char* Html;
};

// PrintTo makes gtest show a failing case by its name rather than by the struct's bytes.
void PrintTo(const TMarkdownCase& c, std::ostream* os) {
    *os << c.Name;
}

class MarkdownToHtmlTable : public ::testing::TestWithParam<TMarkdownCase> {};

// The whole output text is compared, so any change in whitespace or newlines fails a case.
TEST_P(MarkdownToHtmlTable, Converts) {
    EXPECT_EQ(MarkdownToHtml(GetParam().Markdown, kNoPrefixes), GetParam().Html);
}

// Example for the heading id: "Try this: Sine" is lowercased, the colon dropped and the spaces
// turned into hyphens, giving "try-this-sine". Indented lines continue a list item, and a blank
// line followed by an indented block opens a paragraph inside the item.
const TMarkdownCase kMarkdownCases[] = {
    {"Paragraph", "Two lines\nof text.\n", "<p>Two lines\nof text.</p>\n"},
    {"ParagraphsSplitByBlank", "One.\n\nTwo.\n", "<p>One.</p>\n<p>Two.</p>\n"},
    {"HeadingWithId", "### Try this: Sine\n", "<h3 id=\"try-this-sine\">Try this: Sine</h3>\n"},
    {"HashWithoutSpaceIsText", "#define\n", "<p>#define</p>\n"},
    {"EscapesHtml", "a < b & \"c\" > d\n", "<p>a &lt; b &amp; &quot;c&quot; &gt; d</p>\n"},
    {"InlineCodeKeepsMarkup", "Run `a *b* <c>` now\n",
     "<p>Run <code>a *b* &lt;c&gt;</code> now</p>\n"},
    {"BoldAndItalic", "**Sine** at *200 ns*\n",
     "<p><strong>Sine</strong> at <em>200 ns</em></p>\n"},
    {"UnclosedBoldIsText", "2 ** 3\n", "<p>2 ** 3</p>\n"},
    {"LoneStarIsText", "a * b\n", "<p>a * b</p>\n"},
    {"BackslashEscape", "\\*not italic\\*\n", "<p>*not italic*</p>\n"},
    {"Link", "See [the **guide**](guide.html).\n",
     "<p>See <a href=\"guide.html\">the <strong>guide</strong></a>.</p>\n"},
    {"Image", "![Main window](shots/a.png)\n",
     "<p><img src=\"shots/a.png\" alt=\"Main window\"></p>\n"},
    {"BracketsWithoutAddress", "[x] and [y]\n", "<p>[x] and [y]</p>\n"},
    {"BulletListWithContinuation", "- one\n  more\n- two\n",
     "<ul>\n<li>one\nmore</li>\n<li>two</li>\n</ul>\n"},
    {"ListAfterParagraph", "Try:\n- a\n- b\n",
     "<p>Try:</p>\n<ul>\n<li>a</li>\n<li>b</li>\n</ul>\n"},
    {"LooseListStaysOneList", "1. a\n\n2. b\n\nDone.\n",
     "<ol>\n<li>a</li>\n<li>b</li>\n</ol>\n<p>Done.</p>\n"},
    {"ItemWithIndentedParagraph", "- a\n  more\n\n  ![x](y.png)\n\n- b\n\nAfter.\n",
     "<ul>\n<li><p>a\nmore</p><p><img src=\"y.png\" "
     "alt=\"x\"></p></li>\n<li>b</li>\n</ul>\n<p>After.</p>\n"},
    {"ListKindChangeStartsNewList", "- a\n1. b\n",
     "<ul>\n<li>a</li>\n</ul>\n<ol>\n<li>b</li>\n</ol>\n"},
    {"FencedCodeIsVerbatim", "```sh\nx --a \"b\" <c>\n\n# not a heading\n```\nafter\n",
     "<pre><code>x --a &quot;b&quot; &lt;c&gt;\n\n# not a heading\n</code></pre>\n<p>after</p>\n"},
    {"UnclosedFenceRunsToEnd", "```\ncode\n", "<pre><code>code\n</code></pre>\n"},
    {"Table", "| A | B |\n|:--|--:|\n| `x|y` | **2** |\n",
     "<table>\n<thead>\n<tr><th style=\"text-align:left\">A</th><th "
     "style=\"text-align:right\">B</th></tr>\n</thead>\n<tbody>\n<tr><td "
     "style=\"text-align:left\"><code>x|y</code></td><td "
     "style=\"text-align:right\"><strong>2</strong></td></tr>\n</tbody>\n</table>\n"},
    {"PipeLineWithoutSeparatorIsText", "| not a table\n", "<p>| not a table</p>\n"},
    {"CrLfLineEnds", "One\r\n\r\nTwo\r\n", "<p>One</p>\n<p>Two</p>\n"},
    {"Empty", "", ""},
};

// The fourth argument names each instantiation after its Name field, so names must be unique and
// contain only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(DocGen, MarkdownToHtmlTable, ::testing::ValuesIn(kMarkdownCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Only addresses that begin with the prefix are rewritten, both in images and in links;
// "other/app/data/screenshots/z.png" contains the prefix further in and stays as written.
TEST(DocGen, LinkPrefixesMovePicturesToTheirInstalledPlace) {
    const std::vector<std::pair<std::string, std::string>> prefixes = {
        {"app/data/screenshots/", "screenshots/"}};
    EXPECT_EQ(MarkdownToHtml("![a](app/data/screenshots/x.png) [b](app/data/screenshots/y.png) "
                             "![c](other/app/data/screenshots/z.png)\n",
                             prefixes),
              "<p><img src=\"screenshots/x.png\" alt=\"a\"> <a href=\"screenshots/y.png\">b</a> "
              "<img src=\"other/app/data/screenshots/z.png\" alt=\"c\"></p>\n");
}

TEST(DocGen, ExtractSectionStopsAtTheNextSectionButNotInsideCode) {
    const std::string readme = "# Title\n\nIntro\n\n## Guide\n\nText\n\n### Sub\n\n```sh\n## "
                               "comment in code\n```\n\nEnd\n\n## Next\n\nOther\n";
    // The result starts after the heading line, so it begins with the blank line that followed it.
    // It runs up to "## Next", keeping the "### Sub" heading and the "## " line inside the fence.
    EXPECT_EQ(ExtractSection(readme, "Guide"),
              "\nText\n\n### Sub\n\n```sh\n## comment in code\n```\n\nEnd\n\n");
    // The last section runs to the end of the text.
    EXPECT_EQ(ExtractSection(readme, "Next"), "\nOther\n");
    EXPECT_EQ(ExtractSection(readme, "Missing"), "");
    EXPECT_EQ(ExtractSection(readme, "Sub"), ""); // only level-2 headings name sections
}

TEST(DocGen, HtmlPageEscapesTheTitle) {
    // The title is escaped, the body is placed between main tags, and the page starts with the
    // doctype.
    const std::string page = HtmlPage("A & <B>", "<p>x</p>\n");
    EXPECT_NE(page.find("<title>A &amp; &lt;B&gt;</title>"), std::string::npos);
    EXPECT_NE(page.find("<main>\n<p>x</p>\n</main>"), std::string::npos);
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
}

// Sample help text with a wrapped description, a long option whose description starts on the next
// line, and an Arguments section that must yield no options.
const char* const kHelp = "Usage: sampling-theorem [options] [args...]\n"
                          "Sampling Theorem: shows a signal.\n"
                          "\n"
                          "Options:\n"
                          "  -h, --help           Displays help on commandline options.\n"
                          "  --signal <NAME>      Test signal: Sine, 3-Term Sine.\n"
                          "  --no-markers         Do not mark the sampling instants.\n"
                          "  --export-csv <DIR>   Write signal.csv into DIR after the first\n"
                          "                       run and exit.\n"
                          "  --a-very-long-option-name-without-room <VALUE>\n"
                          "                       Described on the next line.\n"
                          "\n"
                          "Arguments:\n"
                          "  args                 Parameters kept for the host.\n";

TEST(DocGen, ParseHelpOptionsReadsNamesValuesAndWrappedDescriptions) {
    const std::vector<THelpOption> options = ParseHelpOptions(kHelp);
    // Five options are parsed; "args" under Arguments is not counted.
    ASSERT_EQ(options.size(), 5u);
    EXPECT_EQ(options[0].Names, (std::vector<std::string>{"-h", "--help"}));
    EXPECT_EQ(options[0].Value, "");
    EXPECT_EQ(options[0].Description, "Displays help on commandline options.");
    EXPECT_EQ(options[1].Names, (std::vector<std::string>{"--signal"}));
    EXPECT_EQ(options[1].Value, "NAME");
    EXPECT_EQ(options[1].Description, "Test signal: Sine, 3-Term Sine.");
    EXPECT_EQ(options[2].Value, "");
    // The continuation line is joined to the first with a single space.
    EXPECT_EQ(options[3].Description, "Write signal.csv into DIR after the first run and exit.");
    EXPECT_EQ(options[4].Names,
              (std::vector<std::string>{"--a-very-long-option-name-without-room"}));
    EXPECT_EQ(options[4].Value, "VALUE");
    EXPECT_EQ(options[4].Description, "Described on the next line.");
}

TEST(DocGen, ParseHelpOptionsWithoutOptionSectionIsEmpty) {
    // Text without an "Options:" section, or empty text, yields no options.
    EXPECT_TRUE(ParseHelpOptions("Usage: x\n\nArguments:\n  a   b\n").empty());
    EXPECT_TRUE(ParseHelpOptions("").empty());
}

TEST(DocGen, RoffEscapeProtectsHyphensBackslashesAndRequests) {
    // A hyphen becomes \-, a backslash becomes \e, and a leading '.' or '\'' gets \& in front so
    // roff does not read the line as a request; a dot inside the text stays.
    EXPECT_EQ(RoffEscape("--period 1-200"), "\\-\\-period 1\\-200");
    EXPECT_EQ(RoffEscape("C:\\dir"), "C:\\edir");
    EXPECT_EQ(RoffEscape(".itl files"), "\\&.itl files");
    EXPECT_EQ(RoffEscape("'quoted'"), "\\&'quoted'");
    EXPECT_EQ(RoffEscape("a.b"), "a.b");
}

TEST(DocGen, OptionsToRoffGivesOneTaggedParagraphPerOption) {
    // Each option becomes ".TP", then its names in bold (\fB...\fR) joined by ", ", its value in
    // italics (\fI...\fR) after a space, then the escaped description.
    const std::string roff = OptionsToRoff(ParseHelpOptions(kHelp));
    EXPECT_NE(roff.find(".TP\n\\fB\\-h\\fR, \\fB\\-\\-help\\fR\nDisplays help on commandline "
                        "options.\n"),
              std::string::npos);
    EXPECT_NE(roff.find(".TP\n\\fB\\-\\-signal\\fR \\fINAME\\fR\nTest signal: Sine, 3\\-Term "
                        "Sine.\n"),
              std::string::npos);
    // Counts each ".TP\n", resuming the search one past every match; five entries match the five
    // parsed options.
    size_t entries = 0;
    for (size_t at = roff.find(".TP\n"); at != std::string::npos; at = roff.find(".TP\n", at + 1))
        ++entries;
    EXPECT_EQ(entries, 5u);
}

TEST(DocGen, FillTemplateReplacesKnownKeysOnly) {
    // @KEY@ is replaced only for listed keys, and in one pass: the value "@VERSION@" of OPTIONS is
    // output as is, not replaced again. "@UNKNOWN@", "a@b" and the lone "@" are left unchanged.
    EXPECT_EQ(FillTemplate("v@VERSION@ @OPTIONS@ @UNKNOWN@ a@b @",
                           {{"VERSION", "1.0"}, {"OPTIONS", "@VERSION@"}}),
              "v1.0 @VERSION@ @UNKNOWN@ a@b @");
}

} // namespace

#pragma once
// Documentation generators run at build time, kept as plain code so that tests can call them:
// - the user guide is one section of README.md, turned into a stand-alone HTML page;
// - the man page's option list is made from the program's own --help text, so the two cannot
//   drift apart.

#include <string>
#include <utility>
#include <vector>

namespace docgen {

// The lines of the level-2 section "## <heading>" up to the next level-2 (or level-1) heading,
// without the heading line itself. Empty when there is no such section. Lines inside fenced
// code blocks never end the section.
std::string ExtractSection(const std::string& markdown, const std::string& heading);

// Converts the Markdown subset the README uses into HTML body text: ATX headings, paragraphs,
// bullet and numbered lists (with indented continuation lines), fenced code blocks, pipe
// tables, and inline code, bold, italics, links and images. Everything else is text; all text
// is HTML-escaped. Each (from, to) pair in linkPrefixes replaces a leading "from" of a link or
// image address, so that the page can refer to its pictures where they are installed.
std::string MarkdownToHtml(const std::string& markdown,
                           const std::vector<std::pair<std::string, std::string>>& linkPrefixes);

// A complete HTML document with the given title, a small style sheet and the body.
std::string HtmlPage(const std::string& title, const std::string& body);

// One option as listed by the program's --help text.
struct THelpOption {
    std::vector<std::string> Names; // e.g. "-h", "--help"
    std::string Value;              // value name without the angle brackets, or empty
    std::string Description;        // the description, wrapped lines joined by single spaces
};

// The options of a --help text (the "Options:" section of the command-line parser's help).
std::vector<THelpOption> ParseHelpOptions(const std::string& helpText);

// Text escaped for roff: backslashes, hyphens (as \-) and a leading dot or apostrophe.
std::string RoffEscape(const std::string& text);

// The man page's option list in roff: one .TP entry per option.
std::string OptionsToRoff(const std::vector<THelpOption>& options);

// Replaces every "@KEY@" of the template by its value; unknown keys are left as they are.
std::string FillTemplate(const std::string& text,
                         const std::vector<std::pair<std::string, std::string>>& values);

} // namespace docgen

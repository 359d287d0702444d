/*
 * Turns a small Markdown subset into HTML, cuts one section out of a Markdown text, turns a
 * program's help text into roff option entries, and fills @key@ markers in a template. Every text
 * is first split into lines without carriage returns. MarkdownToHtml walks those lines block by
 * block (fences, headings, pipe tables, lists, paragraphs) and passes the text inside each block
 * to TInline::Render for spans, code, emphasis, links and images. Link addresses go through
 * Rewrite with the caller's prefix pairs. ParseHelpOptions reads the "Options:" block into
 * THelpOption records, and OptionsToRoff prints those records as tagged paragraphs.
 */
#include "DocGen.h"

#include <cctype>
#include <sstream>

namespace docgen {

namespace {

std::vector<std::string> SplitLines(const std::string& text) {
    // An empty text gives no lines; a last line without a newline is still kept.
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        // Drops the carriage return of CRLF files so that later tests see clean line ends.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool StartsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

std::string Trim(const std::string& s) {
    // Only spaces and tabs count as blanks here.
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

bool IsBlank(const std::string& s) {
    return Trim(s).empty();
}

size_t Indent(const std::string& s) {
    // Counts leading spaces only; a leading tab gives 0.
    size_t n = 0;
    while (n < s.size() && s[n] == ' ') ++n;
    return n;
}

bool IsFence(const std::string& line) {
    // A fence may be indented and may carry text after the backticks; only backticks open one.
    return StartsWith(Trim(line), "```");
}

std::string Escape(const std::string& text) {
    // Covers text and double-quoted attribute values; the apostrophe is left as it is.
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Level of an ATX heading line ("## Text" is 2), or 0 when the line is no heading.
int HeadingLevel(const std::string& line) {
    size_t n = 0;
    while (n < line.size() && line[n] == '#') ++n;
    // More than six hashes is no heading.
    if (n == 0 || n > 6) return 0;
    // "#Text" with no space is no heading, while "##" alone is level 2.
    if (n < line.size() && line[n] != ' ') return 0;
    return static_cast<int>(n);
}

std::string HeadingText(const std::string& line) {
    // "## Usage ##" gives "Usage": the hashes are cut, the rest is trimmed, closing hashes are
    // removed and it is trimmed again.
    std::string t = Trim(line.substr(static_cast<size_t>(HeadingLevel(line))));
    while (!t.empty() && t.back() == '#') t.pop_back(); // closing hashes are optional
    return Trim(t);
}

// A list item marker at the start of the (unindented) text: "- ", "* ", "+ " or "12. ".
// Returns the marker's length including the space, or 0.
size_t ListMarker(const std::string& text, bool& ordered) {
    if (text.size() >= 2 && (text[0] == '-' || text[0] == '*' || text[0] == '+') &&
        text[1] == ' ') {
        ordered = false;
        return 2;
    }
    size_t n = 0;
    while (n < text.size() && std::isdigit(static_cast<unsigned char>(text[n]))) ++n;
    // "12) x" gives 4 with ordered set; "1." alone is no item because the space must follow.
    if (n > 0 && n + 1 < text.size() && (text[n] == '.' || text[n] == ')') && text[n + 1] == ' ') {
        ordered = true;
        return n + 2;
    }
    return 0;
}

bool IsTableRow(const std::string& line) {
    return StartsWith(Trim(line), "|");
}

// Cells of a pipe-table row; a pipe inside a code span or escaped with a backslash belongs to
// the cell.
std::vector<std::string> TableCells(const std::string& line) {
    std::string t = Trim(line);
    // Drops the outer pipes, but a final pipe escaped with a backslash stays in the last cell.
    if (StartsWith(t, "|")) t.erase(0, 1);
    if (!t.empty() && t.back() == '|' && (t.size() < 2 || t[t.size() - 2] != '\\')) t.pop_back();
    std::vector<std::string> cells;
    std::string cell;
    bool inCode = false;
    for (size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        // The escape is kept as "\|", so that Render later prints a plain pipe through its
        // backslash rule. For example, "| a | `x|y` |" gives the cells "a" and "`x|y`".
        if (c == '\\' && i + 1 < t.size() && t[i + 1] == '|') {
            cell += "\\|";
            ++i;
        } else if (c == '`') {
            inCode = !inCode;
            cell += c;
        } else if (c == '|' && !inCode) {
            cells.push_back(Trim(cell));
            cell.clear();
        } else {
            cell += c;
        }
    }
    cells.push_back(Trim(cell));
    return cells;
}

bool IsTableSeparator(const std::string& line) {
    if (!IsTableRow(line)) return false;
    for (const std::string& cell : TableCells(line)) {
        // Each cell must hold only dashes, colons and spaces, with at least one dash, so
        // "|---|:--:|" passes and an empty cell fails.
        if (cell.empty()) return false;
        for (const char c : cell)
            if (c != '-' && c != ':' && c != ' ') return false;
        if (cell.find('-') == std::string::npos) return false;
    }
    return true;
}

std::string Rewrite(const std::string& address,
                    const std::vector<std::pair<std::string, std::string>>& prefixes) {
    // The first pair whose non-empty prefix matches wins: with {"img/", "../img/"}, "img/a.png"
    // becomes "../img/a.png".
    for (const auto& [from, to] : prefixes)
        if (!from.empty() && StartsWith(address, from)) return to + address.substr(from.size());
    return address;
}

// Renders a line's spans. It holds a reference to the caller's prefix list, so that list must
// outlive the renderer. LinkEnd carries Link's end position back to Render.
class TInline {
public:
    explicit TInline(const std::vector<std::pair<std::string, std::string>>& prefixes)
        : Prefixes(prefixes) {}

    std::string Render(const std::string& s) const {
        std::string out;
        size_t i = 0;
        while (i < s.size()) {
            const char c = s[i];
            // A backslash before any ASCII punctuation prints that character literally.
            if (c == '\\' && i + 1 < s.size() &&
                std::ispunct(static_cast<unsigned char>(s[i + 1]))) {
                out += Escape(std::string(1, s[i + 1]));
                i += 2;
            } else if (c == '`') {
                // A run of n backticks is closed by the next run of the same length. Unclosed, the
                // backticks print literally; the content is trimmed and escaped, with no further
                // markup.
                size_t ticks = 0;
                while (i + ticks < s.size() && s[i + ticks] == '`') ++ticks;
                const std::string fence(ticks, '`');
                const size_t end = s.find(fence, i + ticks);
                if (end == std::string::npos) {
                    out += fence;
                    i += ticks;
                } else {
                    out +=
                        "<code>" + Escape(Trim(s.substr(i + ticks, end - i - ticks))) + "</code>";
                    i = end + ticks;
                }
            } else if ((c == '!' && i + 1 < s.size() && s[i + 1] == '[' &&
                        Link(s, i + 1, out, true)) ||
                       (c == '[' && Link(s, i, out, false))) {
                // If "![" does not form an image, the '!' prints alone and the '[' is tried as a
                // link on the next pass.
                i = LinkEnd; // an image or a link
            } else if (c == '*' && i + 1 < s.size() && s[i + 1] == '*') {
                const size_t end = s.find("**", i + 2);
                // "****" prints literally; other bold text is rendered recursively up to the first
                // closing "**".
                if (end == std::string::npos || end == i + 2) {
                    out += "**";
                    i += 2;
                } else {
                    out += "<strong>" + Render(s.substr(i + 2, end - i - 2)) + "</strong>";
                    i = end + 2;
                }
            } else if (c == '*' && i + 1 < s.size() && s[i + 1] != ' ') {
                const size_t end = s.find('*', i + 1);
                if (end == std::string::npos) {
                    out += '*';
                    ++i;
                } else {
                    out += "<em>" + Render(s.substr(i + 1, end - i - 1)) + "</em>";
                    i = end + 1;
                }
            } else {
                out += Escape(std::string(1, c));
                ++i;
            }
        }
        return out;
    }

private:
    // "[text](address)" starting at s[open]; on success appends the element and sets LinkEnd.
    bool Link(const std::string& s, size_t open, std::string& out, bool image) const {
        int depth = 0;
        size_t close = std::string::npos;
        // Counts bracket depth from the opening '[', so "[a [b] c](x)" keeps the nested brackets
        // in the text.
        for (size_t k = open; k < s.size(); ++k) {
            if (s[k] == '[') ++depth;
            if (s[k] == ']' && --depth == 0) {
                close = k;
                break;
            }
        }
        if (close == std::string::npos || close + 1 >= s.size() || s[close + 1] != '(')
            return false;
        // The address ends at the first ')', so an address that contains one is cut there.
        const size_t end = s.find(')', close + 2);
        if (end == std::string::npos) return false;
        const std::string text = s.substr(open + 1, close - open - 1);
        const std::string address = Rewrite(Trim(s.substr(close + 2, end - close - 2)), Prefixes);
        // Alt text is the escaped raw text; link text is rendered recursively.
        if (image)
            out += "<img src=\"" + Escape(address) + "\" alt=\"" + Escape(text) + "\">";
        else
            out += "<a href=\"" + Escape(address) + "\">" + Render(text) + "</a>";
        LinkEnd = end + 1;
        return true;
    }

    const std::vector<std::pair<std::string, std::string>>& Prefixes;
    mutable size_t LinkEnd = 0;
};

// Heading ids: letters and digits lowercased, runs of spaces or hyphens turned into one hyphen,
// everything else dropped, and no hyphen at either end. "A  &  B" gives "a-b"; non-ASCII bytes are
// dropped, and equal headings get equal ids.
std::string Slug(const std::string& text) {
    std::string slug;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u))
            slug += static_cast<char>(std::tolower(u));
        else if ((c == ' ' || c == '-') && !slug.empty() && slug.back() != '-')
            slug += '-';
    }
    while (!slug.empty() && slug.back() == '-') slug.pop_back();
    return slug;
}

} // namespace

// Returns the lines after the level-2 heading with exactly this text, up to the next level-1 or
// level-2 heading; the heading itself is left out, and an unknown heading gives an empty string.
std::string ExtractSection(const std::string& markdown, const std::string& heading) {
    const std::vector<std::string> lines = SplitLines(markdown);
    std::string out;
    bool inside = false;
    bool inFence = false;
    for (const std::string& line : lines) {
        const bool fence = IsFence(line);
        // Headings inside a code fence are not tested, so a "## " line in a sample does not end
        // the section.
        if (!inFence) {
            const int level = HeadingLevel(line);
            if (level == 2 && HeadingText(line) == heading) {
                inside = true;
                continue;
            }
            if (inside && (level == 1 || level == 2)) break;
        }
        // The toggle comes after the heading test, so fence lines themselves are copied while
        // inside.
        if (fence) inFence = !inFence;
        if (inside) out += line + "\n";
    }
    return out;
}

std::string MarkdownToHtml(const std::string& markdown,
                           const std::vector<std::pair<std::string, std::string>>& linkPrefixes) {
    const std::vector<std::string> lines = SplitLines(markdown);
    const TInline inl(linkPrefixes);
    std::string out;
    size_t i = 0;
    while (i < lines.size()) {
        const std::string& line = lines[i];
        if (IsBlank(line)) {
            ++i;
            continue;
        }
        if (IsFence(line)) {
            // Each code line loses at most as many leading spaces as the fence had; the text after
            // the opening backticks is dropped.
            const size_t fenceIndent = Indent(line);
            std::string code;
            ++i;
            while (i < lines.size() && !IsFence(lines[i])) {
                const std::string& l = lines[i];
                code += l.substr(std::min(fenceIndent, Indent(l))) + "\n";
                ++i;
            }
            // An unclosed fence takes the rest of the text.
            ++i; // the closing fence (or the end of the text)
            out += "<pre><code>" + Escape(code) + "</code></pre>\n";
            continue;
        }
        if (const int level = HeadingLevel(line)) {
            const std::string text = HeadingText(line);
            const std::string tag = "h" + std::to_string(level);
            out += "<" + tag + " id=\"";
            out += Slug(text) + "\">";
            out += inl.Render(text) + "</" + tag + ">\n";
            ++i;
            continue;
        }
        // A table needs a header row directly followed by a separator row.
        if (IsTableRow(line) && i + 1 < lines.size() && IsTableSeparator(lines[i + 1])) {
            std::vector<std::string> align;
            for (const std::string& cell : TableCells(lines[i + 1])) {
                const bool left = StartsWith(cell, ":");
                // The separator check guarantees that no cell is empty, so back() is valid.
                const bool right = cell.back() == ':';
                align.emplace_back(left && right ? "center" : right ? "right" : left ? "left" : "");
            }
            auto row = [&](const std::string& l, const char* tag) {
                std::string r = "<tr>";
                const std::vector<std::string> cells = TableCells(l);
                for (size_t k = 0; k < cells.size(); ++k) {
                    // Cells beyond the separator's count get no alignment style.
                    const std::string a = k < align.size() ? align[k] : std::string();
                    r += std::string("<") + tag +
                         (a.empty() ? std::string() : " style=\"text-align:" + a + "\"") + ">" +
                         inl.Render(cells[k]) + "</" + tag + ">";
                }
                return r + "</tr>\n";
            };
            out += "<table>\n<thead>\n" + row(line, "th") + "</thead>\n<tbody>\n";
            i += 2;
            while (i < lines.size() && IsTableRow(lines[i])) out += row(lines[i++], "td");
            out += "</tbody>\n</table>\n";
            continue;
        }
        bool ordered = false;
        // A list continues while items keep the same kind, ordered or not, and stay indented fewer
        // than four spaces.
        if (Indent(line) < 4 && ListMarker(Trim(line), ordered)) {
            const bool listOrdered = ordered;
            out += listOrdered ? "<ol>\n" : "<ul>\n";
            while (i < lines.size()) {
                const std::string text = Trim(lines[i]);
                bool itemOrdered = false;
                const size_t marker = ListMarker(text, itemOrdered);
                if (!marker || itemOrdered != listOrdered || Indent(lines[i]) >= 4) break;
                // An item is one or more paragraphs: continuation lines are indented, and a
                // blank line followed by an indented line starts the item's next paragraph. A
                // blank line followed by another item keeps the list going.
                std::vector<std::string> paras{text.substr(marker)};
                ++i;
                while (i < lines.size()) {
                    // A line indented two or more spaces joins the current paragraph, so "  - b"
                    // is folded into the item's text rather than opening a nested list.
                    if (!IsBlank(lines[i]) && Indent(lines[i]) >= 2) {
                        paras.back() += "\n" + Trim(lines[i]);
                        ++i;
                        continue;
                    }
                    if (!IsBlank(lines[i])) break;
                    size_t next = i;
                    while (next < lines.size() && IsBlank(lines[next])) ++next;
                    // Blank lines up to the end close the list and the text.
                    if (next == lines.size()) {
                        i = next;
                        break;
                    }
                    bool nextOrdered = false;
                    if (Indent(lines[next]) >= 2) {
                        paras.emplace_back(Trim(lines[next]));
                        i = next + 1;
                    } else {
                        // A blank line followed by an item of the same kind continues the list.
                        // Otherwise i stays on the blank line, and the outer list loop stops
                        // there.
                        if (ListMarker(Trim(lines[next]), nextOrdered) &&
                            nextOrdered == listOrdered)
                            i = next;
                        break;
                    }
                }
                out += "<li>";
                // A single paragraph is rendered bare inside <li>; several paragraphs each get
                // <p>.
                if (paras.size() == 1)
                    out += inl.Render(paras[0]);
                else
                    for (const std::string& para : paras) out += "<p>" + inl.Render(para) + "</p>";
                out += "</li>\n";
            }
            out += listOrdered ? "</ol>\n" : "</ul>\n";
            continue;
        }
        // A paragraph: lines up to a blank line or the start of another block.
        std::string para = Trim(line);
        ++i;
        while (i < lines.size() && !IsBlank(lines[i]) && !IsFence(lines[i]) &&
               !HeadingLevel(lines[i])) {
            bool o = false;
            // A paragraph stops at a list item or at the start of a table, as well as at a blank
            // line, fence or heading.
            if (ListMarker(Trim(lines[i]), o) && Indent(lines[i]) < 4) break;
            if (IsTableRow(lines[i]) && i + 1 < lines.size() && IsTableSeparator(lines[i + 1]))
                break;
            para += "\n" + Trim(lines[i]);
            ++i;
        }
        out += "<p>" + inl.Render(para) + "</p>\n";
    }
    return out;
}

// Only the title is escaped; body is inserted as ready HTML.
std::string HtmlPage(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html>\n"
           "<html lang=\"en\">\n"
           "<head>\n"
           "<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<title>" +
           Escape(title) +
           "</title>\n"
           "<style>\n"
           "body { font-family: \"Liberation Sans\", \"DejaVu Sans\", sans-serif; "
           "line-height: 1.5; color: #1d1d1d; background: #fdfdfb; margin: 0; }\n"
           "main { max-width: 60rem; margin: 0 auto; padding: 1rem 1.5rem 3rem; }\n"
           "h1 { border-bottom: 2px solid #1f5596; padding-bottom: 0.3rem; }\n"
           "h2, h3 { color: #1f5596; margin-top: 2rem; }\n"
           "img { max-width: 100%; height: auto; border: 1px solid #c8c8c8; }\n"
           "code { font-family: \"Liberation Mono\", \"DejaVu Sans Mono\", monospace; "
           "background: #f0f0ec; padding: 0 0.2em; }\n"
           "pre { background: #f0f0ec; padding: 0.6rem 0.8rem; overflow-x: auto; }\n"
           "pre code { padding: 0; }\n"
           "table { border-collapse: collapse; margin: 1rem 0; }\n"
           "th, td { border: 1px solid #c8c8c8; padding: 0.25rem 0.6rem; vertical-align: top; }\n"
           "th { background: #e8eef6; }\n"
           "</style>\n"
           "</head>\n"
           "<body>\n"
           "<main>\n" +
           body +
           "</main>\n"
           "</body>\n"
           "</html>\n";
}

// Reads the lines after "Options:" up to a blank or unindented line. For example, "  -s, --signal
// <NAME>  The signal" gives the names -s and --signal, the value NAME and the description "The
// signal".
std::vector<THelpOption> ParseHelpOptions(const std::string& helpText) {
    std::vector<THelpOption> options;
    bool inOptions = false;
    for (const std::string& line : SplitLines(helpText)) {
        if (!inOptions) {
            inOptions = Trim(line) == "Options:";
            continue;
        }
        if (IsBlank(line) || Indent(line) == 0) break; // the next section
        const std::string text = Trim(line);
        // Lines indented more, or not starting with '-', continue the previous option's
        // description; such lines before the first option are dropped.
        if (Indent(line) <= 2 && StartsWith(text, "-")) {
            // "-h, --help   Text" or "--signal <NAME>   Text": names, then two or more spaces.
            const size_t gap = text.find("  ");
            const std::string names = gap == std::string::npos ? text : text.substr(0, gap);
            THelpOption option;
            if (gap != std::string::npos) option.Description = Trim(text.substr(gap));
            std::istringstream words(names);
            std::string word;
            // A comma-only word becomes empty after the pop; both tests then fail on the empty
            // string, so back() is never reached for it.
            while (words >> word) {
                if (!word.empty() && word.back() == ',') word.pop_back();
                if (StartsWith(word, "<") && word.back() == '>')
                    option.Value = word.substr(1, word.size() - 2);
                else if (StartsWith(word, "-"))
                    option.Names.push_back(word);
            }
            options.push_back(option);
        } else if (!options.empty()) {
            std::string& d = options.back().Description;
            d += (d.empty() ? "" : " ") + text;
        }
    }
    return options;
}

std::string RoffEscape(const std::string& text) {
    std::string out;
    for (const char c : text) {
        // A backslash becomes \e and a hyphen becomes \-, which roff prints as a plain minus sign.
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    // A line that starts with a dot or an apostrophe would be read as a request.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

std::string OptionsToRoff(const std::vector<THelpOption>& options) {
    std::string out;
    for (const THelpOption& option : options) {
        // .TP makes a tagged paragraph, with the names in bold, the value in italics and the
        // description below.
        out += ".TP\n";
        std::string head;
        for (size_t k = 0; k < option.Names.size(); ++k) {
            if (k) head += ", ";
            head += "\\fB" + RoffEscape(option.Names[k]) + "\\fR";
        }
        if (!option.Value.empty()) head += " \\fI" + RoffEscape(option.Value) + "\\fR";
        out += head + "\n" + RoffEscape(option.Description) + "\n";
    }
    return out;
}

// "@NAME@(1)" with {"NAME", "tool"} gives "tool(1)". The first matching key wins, markers with
// unknown keys are copied literally, and inserted values are not scanned again.
std::string FillTemplate(const std::string& text,
                         const std::vector<std::pair<std::string, std::string>>& values) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        bool replaced = false;
        if (text[i] == '@') {
            for (const auto& [key, value] : values) {
                const std::string marker = "@" + key + "@";
                if (text.compare(i, marker.size(), marker) == 0) {
                    out += value;
                    i += marker.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) out += text[i++];
    }
    return out;
}

} // namespace docgen

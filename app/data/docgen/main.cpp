// Build-time documentation generator.
//
//   docgen guide README.md SECTION TITLE OUT.html [FROM=TO ...]
//       the README section "## SECTION" as a stand-alone HTML page; each FROM=TO moves link and
//       image addresses that start with FROM to TO
//   docgen man TEMPLATE HELP.txt OUT.1 [KEY=VALUE ...]
//       the man page template with @OPTIONS@ made from the program's --help text and each
//       @KEY@ replaced by its value (escaped for roff)
#include "DocGen.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "docgen: cannot read \"" << path << "\"\n";
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// Writes through a temporary file, so that a failed run never leaves a half-written output.
bool WriteFile(const std::string& path, const std::string& text) {
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            std::cerr << "docgen: cannot write \"" << temp << "\"\n";
            std::remove(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::cerr << "docgen: cannot write \"" << path << "\"\n";
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

bool SplitPairs(int argc, char** argv, int first,
                std::vector<std::pair<std::string, std::string>>& pairs) {
    for (int k = first; k < argc; ++k) {
        const std::string arg = argv[k];
        const auto eq = arg.find('=');
        if (eq == std::string::npos || eq == 0) {
            std::cerr << "docgen: expected FROM=TO or KEY=VALUE, got \"" << arg << "\"\n";
            return false;
        }
        pairs.emplace_back(arg.substr(0, eq), arg.substr(eq + 1));
    }
    return true;
}

int Guide(int argc, char** argv) {
    std::string readme;
    if (!ReadFile(argv[2], readme)) return 1;
    const std::string section = docgen::ExtractSection(readme, argv[3]);
    if (section.empty()) {
        std::cerr << "docgen: \"" << argv[2] << "\" has no section \"## " << argv[3] << "\"\n";
        return 1;
    }
    std::vector<std::pair<std::string, std::string>> prefixes;
    if (!SplitPairs(argc, argv, 6, prefixes)) return 1;
    const std::string title = argv[4];
    const std::string body = docgen::MarkdownToHtml("# " + title + "\n\n" + section, prefixes);
    return WriteFile(argv[5], docgen::HtmlPage(title, body)) ? 0 : 1;
}

int Man(int argc, char** argv) {
    std::string templ, help;
    if (!ReadFile(argv[2], templ) || !ReadFile(argv[3], help)) return 1;
    const auto options = docgen::ParseHelpOptions(help);
    if (options.empty()) {
        std::cerr << "docgen: no options found in the help text \"" << argv[3] << "\"\n";
        return 1;
    }
    std::vector<std::pair<std::string, std::string>> values;
    if (!SplitPairs(argc, argv, 5, values)) return 1;
    for (auto& value : values) value.second = docgen::RoffEscape(value.second);
    values.emplace_back("OPTIONS", docgen::OptionsToRoff(options));
    const std::string page = docgen::FillTemplate(templ, values);
    return WriteFile(argv[4], page) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "guide" && argc >= 6) return Guide(argc, argv);
    if (mode == "man" && argc >= 5) return Man(argc, argv);
    std::cerr << "usage: docgen guide README.md SECTION TITLE OUT.html [FROM=TO ...]\n"
                 "       docgen man TEMPLATE HELP.txt OUT.1 [KEY=VALUE ...]\n";
    return 2;
}

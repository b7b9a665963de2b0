/*
 * Turns both texts into lists of marked lines and pairs them by position, without looking for
 * moved lines, so one inserted line can make the lines after it differ too.
 */
#include "tests/support/text_diff.h"

#include <algorithm>
#include <sstream>

namespace ee::test {

std::vector<std::string> visible_lines(std::string_view text)
{
    std::vector<std::string> out;
    std::string line;
    for (char c : text) {
        if (c == '\r') {
            line += "<CR>";
        } else if (c == '\n') {
            out.push_back(line + "<LF>");
            line.clear();
        } else {
            line += c == ' ' ? '.' : c;
        }
    }
    // A text ending in a line feed has left line empty, so no extra entry is added; an empty text
    // gives no lines.
    if (!line.empty())
        out.push_back(line + "<no line end>");
    return out;
}

std::string visible_diff(std::string_view expected, std::string_view actual)
{
    const auto e = visible_lines(expected);
    const auto a = visible_lines(actual);
    std::ostringstream s;
    s << "blanks shown as '.'\n";
    for (std::size_t i = 0; i < std::max(e.size(), a.size()); ++i) {
        const std::string el = i < e.size() ? e[i] : "<none>";
        const std::string al = i < a.size() ? a[i] : "<none>";
        if (el == al) {
            s << "  " << i + 1 << " " << el << "\n";
        } else {
            s << "- " << i + 1 << " " << el << "\n";
            s << "+ " << i + 1 << " " << al << "\n";
        }
    }
    return s.str();
}

} // namespace ee::test

#pragma once

// Comparing a written text file with its reference file: a line-by-line listing in which
// blanks and line ends can be seen, so a failure tells a missing blank from a missing CR.

#include <string>
#include <string_view>
#include <vector>

namespace ee::test {

// The lines of a text with blanks shown as '.' and each line's end as <CR><LF>, <LF> or
// <no line end>.
std::vector<std::string> visible_lines(std::string_view text);

// Every line of both texts, numbered: "  " before a line they share, "- " before the
// expected line and "+ " before the actual one where they differ.
std::string visible_diff(std::string_view expected, std::string_view actual);

} // namespace ee::test

#pragma once

// The printer of the command line: it keeps a report as text in character columns, each
// line followed by "\n" and a line holding only a form feed where a new page starts. It
// takes any font and breaks no page of its own; lines_per_page only tells a report where to
// break.

#include "platform/printer.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ee::cli {

class TextPrinter : public platform::Printer {
public:
    explicit TextPrinter(int lines_per_page) : lines_per_page_(lines_per_page) {}
    bool available() override { return true; }
    std::vector<std::string> font_list() override { return {}; }
    // Text takes any font: the lines are the same in every one.
    platform::PrintError check_font(const std::string &, int) override { return {}; }
    platform::PrintError begin_document(const std::string &, int) override { return {}; }
    int lines_per_page() override { return lines_per_page_; }
    platform::PrintError text_at(int column, std::string_view text) override;
    platform::PrintError end_line() override;
    platform::PrintError new_page() override;
    platform::PrintError end_document() override;
    const std::string &text() const { return text_; }

private:
    int lines_per_page_;
    std::string line_;
    std::size_t line_chars_ = 0;
    bool open_ = false;
    std::string text_;
};

} // namespace ee::cli

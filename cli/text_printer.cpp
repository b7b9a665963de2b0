/*
 * Builds each line in line_ and moves it to text_ when it ends. open_ tells whether text was
 * placed since the last line end, so a new page or the document's end finishes a started line but
 * adds no blank one.
 */
#include "cli/text_printer.h"

#include "core/text.h"

namespace ee::cli {

platform::PrintError TextPrinter::text_at(int column, std::string_view text)
{
    // Columns count from 1: with 2 characters placed, column 5 adds 5 - 1 - 2 = 2 blanks. A column
    // already passed adds none, and the text simply follows on.
    if (column > 0 && line_chars_ + 1 < static_cast<std::size_t>(column)) {
        line_.append(static_cast<std::size_t>(column) - 1 - line_chars_, ' ');
        line_chars_ = static_cast<std::size_t>(column) - 1;
    }
    line_ += text;
    line_chars_ += length_1252(text);
    open_ = true;
    return {};
}

platform::PrintError TextPrinter::end_line()
{
    text_ += line_;
    text_ += '\n';
    line_.clear();
    line_chars_ = 0;
    open_ = false;
    return {};
}

platform::PrintError TextPrinter::new_page()
{
    if (open_)
        end_line();
    text_ += "\f\n";
    return {};
}

platform::PrintError TextPrinter::end_document()
{
    if (open_)
        end_line();
    return {};
}

} // namespace ee::cli

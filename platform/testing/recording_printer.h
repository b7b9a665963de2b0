#pragma once

// A Printer double that keeps what was printed as text: every page a list of lines, each
// line laid out in character columns (text at column c starts at character c, blanks
// filling the gap), so a report can be compared with a reference text. It can be made
// unavailable, made to reject fonts with error 380, or made to fail a chosen call.

#include "platform/printer.h"

#include <string>
#include <string_view>
#include <vector>

namespace ee::platform {

class RecordingPrinter : public Printer {
public:
    using Page = std::vector<std::string>; // UTF-8 lines

    struct Document {
        std::string font_name;
        int font_size = 0;
        std::vector<Page> pages;
        bool ended = false; // end_document was called
    };

    // Settings a test changes before printing.
    bool is_available = true;
    std::vector<std::string> fonts{"Courier", "Courier New", "Arial", "Times New Roman"};
    int page_lines = 60; // what lines_per_page() answers
    // Set: the printer writes files, as a PDF writer does, and each ended document is this file.
    std::filesystem::path writes_file;

    // begin_document refuses every font with error 380 and this text.
    void reject_fonts(std::string text = "Invalid property value");
    // begin_document refuses names not in `fonts` and sizes outside 1..144 with 380.
    bool check_fonts = true;
    // The n-th call (from 1, counted since construction or reset) fails with this error
    // and prints nothing.
    void fail_text_at(int n, PrintError error = {kPrinterError, "Printer error"});
    void fail_end_line(int n, PrintError error = {kPrinterError, "Printer error"});
    void fail_new_page(int n, PrintError error = {kPrinterError, "Printer error"});
    void fail_end_document(int n, PrintError error = {kPrinterError, "Printer error"});

    bool available() override { return is_available; }
    std::vector<std::string> font_list() override;
    PrintError check_font(const std::string &font_name, int font_size) override;
    PrintError begin_document(const std::string &font_name, int font_size) override;
    int lines_per_page() override
    {
        ++lines_per_page_calls;
        return page_lines;
    }
    PrintError text_at(int column, std::string_view text) override;
    PrintError end_line() override;
    PrintError new_page() override;
    PrintError end_document() override;
    std::filesystem::path last_document_file() const override { return last_file_; }
    // Set: every document is shown in a print preview that the user closes without printing.
    bool preview_closed = false;
    bool last_document_closed() const override { return preview_closed; }

    // Every document started, in order; the last one may still be open.
    const std::vector<Document> &documents() const { return documents_; }
    // All pages of all documents, in order. An open line counts as the page's last line.
    std::vector<Page> pages() const;
    // The whole output: each line followed by "\n", a line "\f" between two pages.
    std::string text() const;
    // Lines of all pages without the page breaks.
    std::vector<std::string> lines() const;

    int text_at_calls = 0;
    int end_line_calls = 0;
    int new_page_calls = 0;
    int end_document_calls = 0;
    int lines_per_page_calls = 0;
    int check_font_calls = 0;

    void reset(); // forgets documents, counters and failures; keeps the settings above

private:
    struct Failure {
        int at = 0; // 0 = none
        PrintError error;
    };
    PrintError check(Failure &f, int call) const;
    PrintError font_error(const std::string &font_name, int font_size) const;
    void flush_line();
    Document *open_document();

    std::vector<Document> documents_;
    std::filesystem::path last_file_;
    std::u32string line_; // the open line, in characters
    bool line_open_ = false;
    bool rejecting_ = false;
    std::string reject_text_;
    Failure text_at_failure_, end_line_failure_, new_page_failure_, end_document_failure_;
};

} // namespace ee::platform

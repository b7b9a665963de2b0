#pragma once

// The print line model every report is written with: print statements of text items,
// blank runs, tab stops, print zones and numbers, addressed to a printer (the printer's
// pages or a text file). The writer keeps the current column; the printer only places text.

#include "core/status.h"
#include "platform/printer.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace ee::reports {

// The number given to file errors, which carry only the system's text.
inline constexpr int kFileError = 75;

// Writes print statements to a printer. A statement is the calls for its elements; one that
// ends the line (its last element is an item, or it has none) finishes with end(). The
// writer sends every character of a line in order, blanks included. After the first error
// of the printer every call does nothing, and failed() tells.
class TextFilePrinter;

class PrintWriter {
public:
    explicit PrintWriter(platform::Printer &printer);

    PrintWriter &text(std::string_view s);
    PrintWriter &blanks(int n);
    // Blanks up to column n; past n, the line ends and n - 1 blanks start the next one.
    PrintWriter &tab(int n);
    // To the start of the next print zone (columns 1, 15, 29, ...).
    PrintWriter &zone();
    // A number as a number: sign blank (or minus), digits, one blank.
    PrintWriter &number(long long v);
    // Ends the line; at column 1 this is an empty line.
    PrintWriter &end();
    // Ends the page (an open line stays on it); the next text goes to column 1 of the next.
    PrintWriter &new_page();

    int column() const { return column_; }
    // Lines that fit on a page of the printer in the document's font.
    int lines_per_page() { return printer_.lines_per_page(); }

    bool failed() const { return !error_.ok(); }
    const platform::PrintError &error() const { return error_; }

private:
    void put(std::string_view s);
    platform::Printer &printer_;
    TextFilePrinter *file_ = nullptr; // printer_ when it is a text file
    int column_ = 1;
    platform::PrintError error_;
};

inline constexpr int kZoneWidth = 14;

// A file being written: bytes in order, then closed.
class OutputFile {
public:
    virtual ~OutputFile() = default;
    virtual Status write(std::string_view bytes) = 0; // the message is the system's text
    virtual Status close() = 0;
};

// Creates the file, or empties it when it exists. What is not a regular file (a named pipe,
// a directory, a device) is refused by its type without waiting on it ("it is a named pipe
// (FIFO), not a file"), as is a file whose permission bits allow no writing. The message of
// a failure is the cause alone ("Permission denied").
Result<std::unique_ptr<OutputFile>> create_output_file(const std::filesystem::path &path);
using OutputOpener = std::function<Result<std::unique_ptr<OutputFile>>(const std::filesystem::path &)>;

// A printer whose pages are a text file: Windows-1252 bytes, each ended line followed by
// CR LF; a line still open when the document ends has no line end. The file has no pages,
// so a new page adds nothing, and it takes any font. Writes are gathered into blocks;
// ending the document writes what is left and closes the file.
class TextFilePrinter : public platform::Printer {
public:
    explicit TextFilePrinter(OutputFile &file) : file_(file) {}
    bool available() override { return true; }
    std::vector<std::string> font_list() override { return {}; }
    platform::PrintError check_font(const std::string &, int) override { return {}; } // a file has no font
    platform::PrintError begin_document(const std::string &, int) override { return error_; }
    int lines_per_page() override { return 0; }
    platform::PrintError text_at(int column, std::string_view text) override;
    platform::PrintError end_line() override;
    platform::PrintError new_page() override { return error_; }
    platform::PrintError end_document() override;

    // text_at without a column, which a file has no use for: the text's Windows-1252 bytes
    // added to the file; returns its length in characters.
    std::size_t append(std::string_view text);
    const platform::PrintError &error() const { return error_; }

private:
    platform::PrintError flush();
    OutputFile &file_;
    std::string buffer_;
    platform::PrintError error_;
};

} // namespace ee::reports

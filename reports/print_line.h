#pragma once

// The print line model every report is written with: print statements of text items,
// blank runs, tab stops, print zones and numbers, addressed to a line sink (a printer
// page or a text file). The writer keeps the current column; the sink only places text.

#include "core/status.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace ee::reports {

// An error of a sink: a number (380 = invalid property value, as a printer gives for a
// font it rejects; 0 = no error) and the system's text.
struct SinkError {
    int number = 0;
    std::string text;
    bool ok() const { return number == 0; }
};
inline constexpr int kInvalidPropertyValue = 380;
// The number given to file errors, which carry only the system's text.
inline constexpr int kFileError = 75;

class LineSink {
public:
    virtual ~LineSink() = default;
    // Text (UTF-8) starting at a column (1 = the first) of the current line. The writer
    // sends every character of a line in order, blanks included.
    virtual SinkError put(int column, std::string_view text) = 0;
    // Ends the current line (which may hold nothing).
    virtual SinkError end_line() = 0;
};

// Writes print statements to a sink. A statement is the calls for its elements; one that
// ends the line (its last element is an item, or it has none) finishes with end(). After
// the first error of the sink every call does nothing, and failed() tells.
class PrintWriter {
public:
    explicit PrintWriter(LineSink &sink) : sink_(sink) {}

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

    int column() const { return column_; }
    // The sink started a new page: the next text goes to column 1.
    void at_new_page() { column_ = 1; }

    bool failed() const { return !error_.ok(); }
    const SinkError &error() const { return error_; }

private:
    void put(std::string_view s);
    LineSink &sink_;
    int column_ = 1;
    SinkError error_;
};

inline constexpr int kZoneWidth = 14;

// A file being written: bytes in order, then closed.
class OutputFile {
public:
    virtual ~OutputFile() = default;
    virtual Status write(std::string_view bytes) = 0; // the message is the system's text
    virtual Status close() = 0;
};

// Creates the file, or empties it when it exists. The message of a failure is the
// system's text ("Permission denied").
Result<std::unique_ptr<OutputFile>> create_output_file(const std::filesystem::path &path);
using OutputOpener = std::function<Result<std::unique_ptr<OutputFile>>(const std::filesystem::path &)>;

// Lines of a text file: Windows-1252 bytes, each ended line followed by CR LF; a line
// still open when the file is finished has no line end. Writes are gathered into blocks.
class TextFileSink : public LineSink {
public:
    explicit TextFileSink(OutputFile &file) : file_(file) {}
    SinkError put(int column, std::string_view text) override;
    SinkError end_line() override;
    // Writes what is gathered and closes the file.
    SinkError finish();

private:
    SinkError flush();
    OutputFile &file_;
    std::string buffer_;
    SinkError error_;
};

} // namespace ee::reports

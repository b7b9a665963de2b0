/*
 * Lays out report lines by column and carries them to a printer or a text file. PrintWriter tracks
 * the column and stops printing at its first error; TextFilePrinter converts the text to code page
 * 1252 and gathers it in a buffer that it hands to an OutputFile in large blocks. A write error
 * can therefore surface well after the line that caused it, and end_document must be called to
 * write the rest and close the file.
 */
#include "reports/print_line.h"

#include "core/text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace ee::reports {

// The cast is done once here; file_ is null for any other printer, which sends put through
// text_at. The printer must outlive the writer.
PrintWriter::PrintWriter(platform::Printer &printer)
    : printer_(printer), file_(dynamic_cast<TextFilePrinter *>(&printer))
{
}

// The column advances by characters in code page 1252, not by the bytes of s, so accented text
// keeps the columns aligned.
void PrintWriter::put(std::string_view s)
{
    if (failed() || s.empty())
        return;
    if (file_) {
        // An ASCII report file writes hundreds of thousands of pieces: each goes straight
        // into the file's buffer, its length counted in the same look at its bytes.
        column_ += static_cast<int>(file_->append(s));
        if (!file_->error().ok())
            error_ = file_->error();
        return;
    }
    error_ = printer_.text_at(column_, s);
    column_ += static_cast<int>(length_1252(s));
}

PrintWriter &PrintWriter::text(std::string_view s)
{
    put(s);
    return *this;
}

PrintWriter &PrintWriter::blanks(int n)
{
    // Up to a line's width from one row of blanks; a longer run is made for it.
    static constexpr std::string_view kBlanks = "                                                  "
                                                "                                                  "
                                                "                                                  ";
    if (n <= 0)
        return *this;
    if (static_cast<std::size_t>(n) <= kBlanks.size())
        put(kBlanks.substr(0, static_cast<std::size_t>(n)));
    else
        put(std::string(static_cast<std::size_t>(n), ' '));
    return *this;
}

// Moves to column n, on the next line if the column is already past it: from column 10, tab(5)
// ends the line and writes 4 blanks.
PrintWriter &PrintWriter::tab(int n)
{
    if (n < 1)
        n = 1;
    if (column_ <= n)
        return blanks(n - column_);
    end();
    return blanks(n - 1);
}

// Goes to the start of the next zone. From a zone's first column it moves a whole zone on: column
// 1 leads to kZoneWidth + 1.
PrintWriter &PrintWriter::zone()
{
    int next = ((column_ - 1) / kZoneWidth + 1) * kZoneWidth + 1;
    return blanks(next - column_);
}

PrintWriter &PrintWriter::number(long long v)
{
    put(str_signed(v) + " ");
    return *this;
}

PrintWriter &PrintWriter::end()
{
    // After an error the printer is left alone, but the column still restarts so that later tabs
    // compute from a new line.
    if (!failed())
        error_ = printer_.end_line();
    column_ = 1;
    return *this;
}

PrintWriter &PrintWriter::new_page()
{
    if (!failed())
        error_ = printer_.new_page();
    column_ = 1;
    return *this;
}

namespace {

// Owns the stream: close() reports errors, and the destructor closes without reporting if close()
// was not called.
class StdioOutputFile : public OutputFile {
public:
    explicit StdioOutputFile(std::FILE *f) : f_(f) {}
    ~StdioOutputFile() override
    {
        if (f_)
            std::fclose(f_);
    }
    StdioOutputFile(const StdioOutputFile &) = delete;
    StdioOutputFile &operator=(const StdioOutputFile &) = delete;

    Status write(std::string_view bytes) override
    {
        if (!f_)
            return Status::fail("File already closed");
        if (bytes.empty())
            return Status::ok();
        // Cleared first, so a nonzero value afterwards belongs to this write and an old error is
        // not quoted.
        errno = 0;
        if (std::fwrite(bytes.data(), 1, bytes.size(), f_) != bytes.size())
            return Status::fail(errno ? std::strerror(errno) : "Disk full");
        return Status::ok();
    }
    Status close() override
    {
        if (!f_)
            return Status::ok();
        errno = 0;
        // Flushed apart from fclose so the errno of the first failure is kept; the stream is
        // closed even if the flush fails.
        bool ok = std::fflush(f_) == 0;
        int err = errno;
        ok = std::fclose(f_) == 0 && ok;
        if (!err)
            err = errno;
        // The stream is gone even after a failed fclose, so the destructor must not close it
        // again.
        f_ = nullptr;
        if (!ok)
            return Status::fail(err ? std::strerror(err) : "Disk full");
        return Status::ok();
    }

private:
    std::FILE *f_;
};

platform::PrintError file_error(const Status &st)
{
    return platform::PrintError{kFileError, st.message()};
}

} // namespace

Result<std::unique_ptr<OutputFile>> create_output_file(const std::filesystem::path &path)
{
    errno = 0;
    // Binary mode keeps the CR LF line ends as written; an existing file is emptied.
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return Status::fail(errno ? std::strerror(errno) : "Cannot open the file");
    return std::unique_ptr<OutputFile>(std::make_unique<StdioOutputFile>(f));
}

namespace {
constexpr std::size_t kBlock = 64 * 1024;
}

// The column is not needed: PrintWriter has already written the blanks that lead up to it.
platform::PrintError TextFilePrinter::text_at(int, std::string_view text)
{
    append(text);
    return error_;
}

std::size_t TextFilePrinter::append(std::string_view text)
{
    // The length is still returned after an error, so the caller's column count stays right though
    // nothing is stored.
    if (!error_.ok())
        return length_1252(text);
    const std::size_t length = append_1252(buffer_, text); // a byte for each character
    // Checked after appending, so a block may run over 64 KB by the last piece.
    if (buffer_.size() >= kBlock)
        flush();
    return length;
}

platform::PrintError TextFilePrinter::end_line()
{
    if (!error_.ok())
        return error_;
    buffer_ += "\r\n";
    return buffer_.size() >= kBlock ? flush() : platform::PrintError{};
}

platform::PrintError TextFilePrinter::flush()
{
    if (!error_.ok() || buffer_.empty())
        return error_;
    Status st = file_.write(buffer_);
    // Cleared even when the write failed: error_ stays set and the lost block is not tried again.
    buffer_.clear();
    if (!st)
        error_ = file_error(st);
    return error_;
}

// Closes the file even if the flush failed, and reports the close error only when there was none
// before it.
platform::PrintError TextFilePrinter::end_document()
{
    platform::PrintError e = flush();
    Status st = file_.close();
    if (e.ok() && !st)
        error_ = e = file_error(st);
    return e;
}

} // namespace ee::reports

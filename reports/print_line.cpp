/*
 * Turns print statements into text at tracked columns and, for report files, into Windows-1252
 * bytes gathered in memory and written in blocks. PrintWriter's text calls funnel through put,
 * which hands each piece to the printer and moves the column on; ending a line or page sets it
 * back to 1. TextFilePrinter passes its gathered bytes to an OutputFile. The first error is kept
 * and stops further output, and end_document must come last, since it writes the remaining bytes
 * and closes the file.
 */
#include "reports/print_line.h"

#include "core/file_io.h"
#include "core/text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace ee::reports {

PrintWriter::PrintWriter(platform::Printer &printer)
    : printer_(printer), file_(dynamic_cast<TextFilePrinter *>(&printer))
{
}

void PrintWriter::put(std::string_view s)
{
    if (failed() || s.empty())
        return;
    if (file_) {
        // An ASCII report file writes hundreds of thousands of pieces: each goes straight
        // into the file's buffer, its length counted in the same look at its bytes.
        column_ += static_cast<int>(file_->append(s));
        // append returns a length, not an error, so the file printer's error is copied here;
        // without this failed() would stay false and the report would run on.
        if (!file_->error().ok())
            error_ = file_->error();
        return;
    }
    // The column moves on only after this call, because text_at needs the position where the piece
    // starts.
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

PrintWriter &PrintWriter::tab(int n)
{
    if (n < 1)
        n = 1;
    // At column 16, tab(16) adds nothing; at column 17, tab(10) ends the line and puts nine blanks
    // on the next.
    if (column_ <= n)
        return blanks(n - column_);
    end();
    return blanks(n - 1);
}

PrintWriter &PrintWriter::zone()
{
    // From column 14 this gives (13 / 14 + 1) * 14 + 1 = 15; from column 15 it gives 29, so a zone
    // start moves on by a whole zone.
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

// A report file written from its first byte on, each piece straight to the system.
class PlainOutputFile : public OutputFile {
public:
    explicit PlainOutputFile(std::unique_ptr<RandomFile> f) : f_(std::move(f)) {}

    Status write(std::string_view bytes) override
    {
        if (!f_)
            return Status::fail("File already closed");
        if (bytes.empty())
            return Status::ok();
        Status st =
            f_->write_at(at_, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t *>(bytes.data()),
                                                            bytes.size()));
        if (!st)
            return Status::fail(st.reason());
        at_ += static_cast<std::int64_t>(bytes.size());
        return Status::ok();
    }
    Status close() override
    {
        // Letting go of the file makes a later write fail with the message above; a second close
        // changes nothing.
        f_.reset();
        return Status::ok();
    }

private:
    std::unique_ptr<RandomFile> f_;
    std::int64_t at_ = 0;
};

platform::PrintError file_error(const Status &st)
{
    return platform::PrintError{kFileError, st.message()};
}

} // namespace

Result<std::unique_ptr<OutputFile>> create_output_file(const std::filesystem::path &path)
{
    // By its type first, without opening it: a named pipe nobody reads would block the
    // writer for good.
    if (const char *what = not_a_file_at(path))
        return Status::fail(std::string("it is ") + what + ", not a file");
    auto f = open_random_file(path, OpenMode::ReadWriteCreate);
    if (!f)
        return Status::fail(f.status().reason());
    // Writing starts at offset 0, so without this a shorter report would leave the tail of a
    // longer old one behind.
    if (Status st = (*f)->truncate(0); !st)
        return Status::fail(st.reason());
    return std::unique_ptr<OutputFile>(std::make_unique<PlainOutputFile>(std::move(*f)));
}

namespace {
// A threshold, not a cap: the buffer is written once it reaches 65,536 bytes and can exceed that
// by the last piece added.
constexpr std::size_t kBlock = 64 * 1024;
}

platform::PrintError TextFilePrinter::text_at(int, std::string_view text)
{
    append(text);
    return error_;
}

std::size_t TextFilePrinter::append(std::string_view text)
{
    // After an error nothing more is buffered, but the length is still returned so that the
    // writer's column count stays right.
    if (!error_.ok())
        return length_1252(text);
    const std::size_t length = append_1252(buffer_, text); // a byte for each character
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
    // Cleared on failure too: the error is kept, so these bytes are not tried again.
    buffer_.clear();
    if (!st)
        error_ = file_error(st);
    return error_;
}

platform::PrintError TextFilePrinter::end_document()
{
    // The file is closed even when this flush fails, and the earlier error is then reported in
    // preference to one from closing.
    platform::PrintError e = flush();
    Status st = file_.close();
    if (e.ok() && !st)
        error_ = e = file_error(st);
    return e;
}

} // namespace ee::reports

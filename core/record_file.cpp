/*
 * Reads and writes fixed-length records in place through the RandomFile that the object owns.
 * read() accepts exactly one record and passes it on to read_run(); write() makes the same length
 * test and calls check() itself, so the file is touched only once the record numbers have been
 * accepted. A failure from the file is retold with the record or the caller's subject in front,
 * and its bare reason is passed along separately.
 */
#include "core/record_file.h"

#include <filesystem>

namespace ee {

// A record size below 1 becomes 1, so no division by record_size_ can be by zero. A negative
// maximum becomes 0, which makes check() refuse every record number.
RecordFile::RecordFile(std::unique_ptr<RandomFile> file, int record_size, int max_records)
    : file_(std::move(file)), record_size_(record_size > 0 ? record_size : 1),
      max_records_(max_records > 0 ? max_records : 0)
{
}

std::string RecordFile::file_name() const
{
    return std::filesystem::path(name()).filename().string();
}

Result<std::int64_t> RecordFile::record_count()
{
    auto size = file_->size();
    if (!size)
        return size.status();
    return *size / record_size_;
}

Status RecordFile::length_error(int record_no, std::size_t bytes) const
{
    return Status::fail("Record " + std::to_string(record_no) + " of " + file_name() + ": " +
                        std::to_string(bytes) + " bytes given where records are " +
                        std::to_string(record_size_) + " bytes long");
}

Status RecordFile::check(int record_no, std::size_t bytes, std::int64_t records) const
{
    // Zero bytes must be refused here: with no records, the range test below would let
    // max_records_ + 1 through.
    if (bytes == 0 || bytes % static_cast<std::size_t>(record_size_) != 0)
        return length_error(record_no, bytes);
    // The sum is made in 64 bits so it cannot overflow. With a maximum of 100, three records from
    // 98 end at 100 and pass; from 99 they end at 101 and fail.
    if (record_no < 1 || static_cast<std::int64_t>(record_no) + records - 1 > max_records_)
        return Status::fail("Record " + std::to_string(record_no) + " of " + file_name() + " does not exist");
    return Status::ok();
}

std::string RecordFile::subject_of(int record_no, std::string_view subject) const
{
    if (!subject.empty())
        return std::string(subject);
    return "record " + std::to_string(record_no) + " of " + file_name();
}

Status RecordFile::read(int record_no, std::span<std::uint8_t> data, std::string_view subject)
{
    if (data.size() != static_cast<std::size_t>(record_size_))
        return length_error(record_no, data.size());
    return read_run(record_no, data, subject);
}

Status RecordFile::write(int record_no, std::span<const std::uint8_t> data, std::string_view subject)
{
    if (data.size() != static_cast<std::size_t>(record_size_))
        return length_error(record_no, data.size());
    auto st = check(record_no, data.size(), 1);
    if (!st)
        return st;
    st = file_->write_at(static_cast<std::int64_t>(record_no - 1) * record_size_, data);
    if (!st)
        return Status::fail("Cannot write " + subject_of(record_no, subject) + ": " + st.reason(),
                            st.reason());
    return Status::ok();
}

Status RecordFile::read_run(int first, std::span<std::uint8_t> data, std::string_view subject)
{
    const std::int64_t records = static_cast<std::int64_t>(data.size()) / record_size_;
    auto st = check(first, data.size(), records);
    if (!st)
        return st;
    st = file_->read_at(static_cast<std::int64_t>(first - 1) * record_size_, data);
    if (!st)
        return Status::fail("Cannot read " + subject_of(first, subject) + ": " + st.reason(), st.reason());
    return Status::ok();
}

} // namespace ee

#pragma once

// Files of fixed-length records numbered from 1, read and written in place: the bond file
// and the redemption table file. Record n starts at byte (n - 1) x record size.

#include "core/file_io.h"
#include "core/status.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace ee {

// Where a field sits in its record.
struct FieldPos {
    int offset;
    int width;
    constexpr int end() const { return offset + width; }
};

class RecordFile {
public:
    // max_records: the highest record number the format can address.
    RecordFile(std::unique_ptr<RandomFile> file, int record_size, int max_records);

    std::string name() const { return file_->name(); }
    // The file's name without its directory, as the record file's messages give it.
    std::string file_name() const;
    RandomFile &raw() { return *file_; }

    Result<std::int64_t> size() { return file_->size(); }
    // Whole records in the file; a trailing partial record is not counted.
    Result<std::int64_t> record_count();

    // Reads or writes record n (1 to max_records); data holds exactly one record. A failure
    // names the record, or `subject` when one is given, then the system's reason: "Cannot
    // write record 3 of FAMILY.BND: No space left on device".
    Status read(int record_no, std::span<std::uint8_t> data, std::string_view subject = {});
    Status write(int record_no, std::span<const std::uint8_t> data, std::string_view subject = {});
    // Reads the records first, first + 1, ... into data, which holds a whole number of them.
    Status read_run(int first, std::span<std::uint8_t> data, std::string_view subject = {});

private:
    Status length_error(int record_no, std::size_t bytes) const;
    Status check(int record_no, std::size_t bytes, std::int64_t records) const;
    std::string subject_of(int record_no, std::string_view subject) const;

    std::unique_ptr<RandomFile> file_;
    int record_size_;
    int max_records_;
};

} // namespace ee

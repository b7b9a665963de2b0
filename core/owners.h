#pragma once

#include "core/file_io.h"
#include "core/status.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ee {

inline constexpr const char *kOwnerFileName = "eevault.own";
inline constexpr int kMaxOwners = 100;
// The longest owner file: the count and 100 records, each of 35 bytes of fixed fields and
// four texts of at most 32,767 bytes with their counts. A reader never looks further.
inline constexpr std::size_t kMaxOwnerFileBytes = 2 + kMaxOwners * (35 + 4 * (2 + 0x7FFF));

// One owner record; texts are UTF-8. Fixed fields keep their blank padding.
struct Owner {
    std::string name;              // 1..35
    std::string ssn;               // 11, "123-45-6789"
    std::string address;           // up to 35
    std::string city;              // up to 35
    std::string state;             // 2, upper case
    std::string zip;               // 10
    std::string second_kind = " "; // "1" co-owner, "2" beneficiary
    std::string second_name;       // up to 35
    std::string second_ssn;        // 11
};

// Owners in file order; owner number i is owner[i]. There is always one spare, empty entry
// after the last owner.
class OwnerTable {
public:
    OwnerTable() : owner(1) {}
    int owner_count() const { return static_cast<int>(owner.size()) - 1; }
    // Owner of a bond's two-digit code; a code that names no owner gives the spare entry.
    const Owner &by_code(std::string_view code) const;
    // Owner number of a code, by its numeric value ("01" and " 1" are owner 1, a blank code
    // owner 0), or -1 when that number names no owner.
    int index_of_code(std::string_view code) const;
    const Owner &spare() const { return owner.back(); }

    std::vector<Owner> owner;
};

// "00", "01", ...
std::string owner_code(int index);

std::vector<std::uint8_t> encode_owner_file(const OwnerTable &t);
Result<OwnerTable> decode_owner_file(const std::vector<std::uint8_t> &bytes);

// Creates the file holding a zero count when none exists. A refusal of the system to
// create it has the cause NotWritable.
Status create_owner_file_if_missing(const std::filesystem::path &file);
// Reads the file, opened only to be read.
Status load_owner_file(const std::filesystem::path &file, OwnerTable &out);
// Writes the table from the first byte (not truncated: old bytes after it stay), then sets t
// to the table the file now holds (texts through Windows-1252, fixed fields padded, at most
// kMaxOwners owners). The new content takes the old file's place whole, under the file's lock.
Status save_owner_file(const std::filesystem::path &file, OwnerTable &t, const ReplaceOptions &opt = {});

} // namespace ee

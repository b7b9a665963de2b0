/*
 * Turns short descriptions of bonds, redemption tables, settings and owners into the structures
 * and file bytes the tests start from. The file writers encode complete contents in memory first
 * and hand them to write_bytes. A TableSpec can become either a file or a loaded table, and both
 * paths take their range of years from the same two helpers, so record numbers in one match
 * positions in the other.
 */
#include "tests/support/builders.h"

#include "core/bond_file.h"
#include "core/program.h"
#include "core/text.h"
#include "tests/support/temp_dir.h"

#include <utility>

namespace ee::test {

// The numbers are narrowed to the record's 16-bit fields without a check, so callers must pass
// values that fit. The sell fields keep their defaults until sold() fills them.
BondRecord bond_record(std::string serial, int denom, int issue_month, int issue_year, std::string owner)
{
    BondRecord r;
    r.serial_number = std::move(serial);
    r.denomination = static_cast<std::int16_t>(denom);
    r.issue_month = static_cast<std::int16_t>(issue_month);
    r.issue_year = static_cast<std::int16_t>(issue_year);
    r.status_flag = 'N';
    r.owner_code = std::move(owner);
    r.reserved.fill(' ');
    return r;
}

BondRecord sold(BondRecord r, int month, int year, float price, float interest)
{
    r.sell_month = static_cast<std::int16_t>(month);
    r.sell_year = static_cast<std::int16_t>(year);
    r.sell_price = price;
    r.sell_interest = interest;
    return r;
}

BondRecord sold_for(BondRecord r, int month, int year, Cents price)
{
    // Worked out in whole cents before r is moved from. A $100 bond cashed for $64.48 cost $50.00,
    // so its interest is $14.48.
    const Cents interest = price - purchase_price_cents(r.denomination);
    return sold(std::move(r), month, year, to_stored(price), to_stored(interest));
}

BondRecord flagged(BondRecord r, char flag)
{
    r.status_flag = flag;
    return r;
}

Bytes bond_file_bytes(const std::vector<BondRecord> &records)
{
    Bytes out;
    out.reserve(records.size() * kBondRecordSize);
    for (const BondRecord &r : records) {
        const BondBytes b = encode_bond_record(r);
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

void write_bond_file(const std::filesystem::path &file, const std::vector<BondRecord> &records)
{
    write_bytes(file, bond_file_bytes(records));
}

std::optional<BondRecord> record_at(const std::filesystem::path &file, int record_no)
{
    // Refused before the subtraction below, where record 0 would become a huge unsigned offset.
    if (record_no < 1)
        return std::nullopt;
    const Bytes b = read_bytes(file);
    const std::size_t at = static_cast<std::size_t>(record_no - 1) * kBondRecordSize;
    // A last record cut short counts as absent, so decoding never reads past the end of the bytes.
    if (b.size() < at + kBondRecordSize)
        return std::nullopt;
    return decode_bond_record(b.data() + at);
}

Bond make_bond(std::string serial, int denom, int issue_month, int issue_year, std::string owner)
{
    Bond b;
    b.serial = pad_right(serial, kSerialWidth);
    b.denom = denom;
    b.issue_month = issue_month;
    b.issue_year = issue_year;
    b.owner = std::move(owner);
    return b;
}

Bond sold(Bond b, int month, int year, float price, float interest)
{
    b.sell_month = month;
    b.sell_year = year;
    b.sell_price = price;
    b.sell_interest = interest;
    return b;
}

// issue_years must be at least 1, as it is a divisor. The seed is fixed, so each call with the
// same argument gives the same list.
std::vector<Bond> scattered_bonds(int issue_years)
{
    std::vector<Bond> out;
    out.reserve(kMaxBondRecords);
    unsigned x = 12345;
    for (int r = 1; r <= kMaxBondRecords; ++r) {
        // A linear congruential step that relies on unsigned wraparound. The low bits of such a
        // generator repeat quickly, so the serial is taken from the bits above the lowest eight.
        x = x * 1103515245u + 12345u;
        Bond b =
            make_bond("Q" + std::to_string(100000000 + (x >> 8) % 30000) + "EE",
                      kDenominations[static_cast<std::size_t>(r % 8)], 1 + r % 12, 1980 + r % issue_years);
        out.push_back(std::move(b));
    }
    return out;
}

Bytes rate_file_bytes(const TableSpec &t)
{
    RateHeader h;
    h.bytes.fill(t.header_fill);
    if (t.header_byte)
        for (std::size_t i = 0; i < h.bytes.size(); ++i)
            h.bytes[i] = t.header_byte(i);
    // Written after the fill and the pattern, which cover the whole header and would otherwise
    // overwrite the period and year count.
    h.set_start(t.start_year, t.start_month);
    h.set_year_count(t.year_count);
    Bytes out(h.bytes.begin(), h.bytes.end());
    for (int y = table_spec_first_record_year(t); y <= table_spec_last_record_year(t); ++y)
        for (int pm = 1; pm <= 6; ++pm) {
            // Years outside first_year to last_year still get their six records, holding 0, so
            // that later years keep their place in the file.
            const bool given = y >= t.first_year && y <= t.last_year;
            RateYearRecord r;
            r.table_issue_year = static_cast<std::int16_t>(y);
            r.table_period_month = static_cast<std::int16_t>(pm);
            for (int m = 1; m <= 12; ++m)
                r.table_values[static_cast<std::size_t>(m - 1)] = given && t.value ? t.value(y, m, pm - 1) : 0.0f;
            const auto b = encode_rate_record(r);
            out.insert(out.end(), b.begin(), b.end());
        }
    return out;
}

// Widens the range down to the first issue year the header counts. With first_year 1985 and a
// count of 16, records start at 1980; with a count of 0 nothing is added and they start at 1985.
int table_spec_first_record_year(const TableSpec &t)
{
    return t.year_count > 0 ? std::min(t.first_year, kFirstIssueYear) : t.first_year;
}

// A count of 16 from 1980 reaches 1995, so a last_year of 1990 still gives records up to 1995,
// while a last_year of 1997 extends the file past the count.
int table_spec_last_record_year(const TableSpec &t)
{
    return std::max(t.last_year, kFirstIssueYear + t.year_count - 1);
}

void write_rate_file(const std::filesystem::path &file, const TableSpec &t)
{
    write_bytes(file, rate_file_bytes(t));
}

RateTable rate_table_of(const TableSpec &t)
{
    RateTable table;
    table.resize(t.year_count);
    const int first = table_spec_first_record_year(t), last = table_spec_last_record_year(t);
    for (int y = first; y <= last; ++y) {
        const int row = y - kFirstIssueYear;
        if (row < 0 || row >= table.rate_year_count)
            continue; // the loader skips such records too
        // Record 1 is the header and each year takes six. The offset runs from the first year in
        // the file, not from row 0: if the file starts at 1978, row 0 (1980) begins at record 2 +
        // 6 * 2 = 14.
        table.rate_year_first_record[static_cast<std::size_t>(row)] = 2 + 6 * (y - first);
        if (y < t.first_year || y > t.last_year)
            continue; // a year with no values
        // Columns run through the twelve issue months for one period month before the next, so
        // December in the last period month is column 5 * 12 + 11 = 71.
        for (int k = 0; k < 6; ++k)
            for (int m = 1; m <= 12; ++m)
                table.set(row, k * 12 + m - 1, t.value ? t.value(y, m, k) : 0.0f);
    }
    // Takes the last year in the file even when it lies beyond the counted rows; 0 means there are
    // no year records.
    table.rate_last_issue_year = last >= first ? last : 0;
    return table;
}

// The last cell is 25.00 + (15 * 72 + 71) * 0.01 = 36.51, so a value read from the wrong row or
// column shows up as a different amount.
RateTable cent_step_table()
{
    RateTable t;
    t.resize(16);
    t.rate_last_issue_year = 1995;
    for (int y = 0; y < 16; ++y)
        for (int c = 0; c < kTableColumns; ++c)
            t.set(y, c, 25.0f + static_cast<float>(y * 72 + c) * 0.01f);
    return t;
}

void write_rate_table(const std::filesystem::path &dir, int start_year, int start_month)
{
    TableSpec t;
    t.start_year = start_year;
    t.start_month = start_month;
    t.header_fill = ' ';
    // Issue month May 1990 in period month 2 gives 25 + 5 + 0.05 + 0.2 = 30.25.
    t.value = [](int y, int m, int k) {
        return static_cast<float>(25.0 + (1995 - y) + m / 100.0 + k / 10.0);
    };
    write_rate_file(dir / kRateFileName, t);
}

void write_settings_file(const std::filesystem::path &file, const Settings &s)
{
    write_bytes(file, encode_settings(s));
}

// All nine arguments are strings, so two passed in the wrong order still compile.
Owner make_owner(std::string name, std::string ssn, std::string address, std::string city, std::string state,
                 std::string zip, std::string kind, std::string second, std::string second_ssn)
{
    Owner o;
    o.name = std::move(name);
    o.ssn = std::move(ssn);
    o.address = std::move(address);
    o.city = std::move(city);
    o.state = std::move(state);
    o.zip = std::move(zip);
    o.second_kind = std::move(kind);
    o.second_name = std::move(second);
    o.second_ssn = std::move(second_ssn);
    return o;
}

Owner owner_named(std::string name)
{
    Owner o;
    o.name = std::move(name);
    return o;
}

OwnerTable owner_table(std::vector<Owner> owners)
{
    OwnerTable t;
    // The blank spare entry goes last, so the given owners keep their positions as indexes. An
    // empty list still yields a table of one entry.
    owners.emplace_back();
    t.owner = std::move(owners);
    return t;
}

void write_owner_file(const std::filesystem::path &file, const std::vector<Owner> &owners)
{
    write_bytes(file, encode_owner_file(owner_table(owners)));
}

} // namespace ee::test

/*
 * Turns a file of fixed-size records into a table of bond values and looks up what a bond is worth
 * in one month of a six-month period. Record 1 is a header whose floating-point numbers must round
 * to a valid start and year count; the records after it each carry twelve values, one per issue
 * month, for one issue year and one month of the period. Loading runs from header to checks to
 * year records, builds the result aside and hands it over only when all of it succeeded. Valuing a
 * bond then maps the calendar month to an offset 0 to 5, and that offset with the issue month to a
 * column. A stored 0 means "no value" throughout.
 */
#include "core/rate_table.h"

#include "core/le.h"
#include "core/text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace ee {

// Expects a month of 1 to 12: the end is then at most month 17, so one subtraction of 12 brings it
// back into range. A start of November 2024 gives 16, which becomes April 2025; a start of July
// ends in December of the same year.
Period Period::starting(int year, int month)
{
    Period p;
    p.period_start_year = year;
    p.period_start_month = month;
    p.period_end_month = month + 5;
    p.period_end_year = year;
    if (p.period_end_month > 12) {
        p.period_end_month -= 12;
        p.period_end_year += 1;
    }
    return p;
}

YearMonth Period::month_at(int k) const
{
    // Works on a month counted from 0 so that division and remainder carry the year. C++ division
    // truncates toward zero, so a negative count needs its own formula to round down: from May
    // 2024 with k = -5, m is -1, the year drops by 12 / 12 = 1 and the month becomes 11, which is
    // December 2023.
    int m = period_start_month - 1 + k;
    int y = period_start_year + (m >= 0 ? m / 12 : -((11 - m) / 12));
    m = ((m % 12) + 12) % 12;
    return YearMonth{y, m + 1};
}

// Counted as months from the period's start, so a period may start in any month: a
// per-start-month formula only works for May and November and lets a month after the end
// (November of a May period) through as k = 6, past the table's six columns.
int Period::offset_of(int month, int year) const
{
    // Without this check a month of 13 would be counted as January of the next year and could pass
    // as part of the period.
    if (month < 1 || month > 12)
        return -1;
    // The widening comes before the subtraction, so an extreme year cannot overflow int. For a
    // period from November 2024, February 2025 gives 12 + (2 - 11) = 3.
    long long k = (static_cast<long long>(year) - period_start_year) * 12 + (month - period_start_month);
    return k >= 0 && k <= 5 ? static_cast<int>(k) : -1;
}

namespace H = rate_header_layout;
namespace Y = rate_year_layout;

float RateHeader::start_year() const
{
    return le::get_f32(bytes.data() + H::start_year.offset);
}
float RateHeader::start_month() const
{
    return le::get_f32(bytes.data() + H::start_month.offset);
}
float RateHeader::year_count() const
{
    return le::get_f32(bytes.data() + H::year_count.offset);
}

// Stores the numbers unchecked and leaves the year count as it was; the limits are applied by
// check_rate_header when a header is loaded.
void RateHeader::set_start(int year, int month)
{
    le::put_f32(bytes.data() + H::start_year.offset, static_cast<float>(year));
    le::put_f32(bytes.data() + H::start_month.offset, static_cast<float>(month));
}

void RateHeader::set_year_count(int count)
{
    le::put_f32(bytes.data() + H::year_count.offset, static_cast<float>(count));
}

namespace {

// A real becomes an integer by rounding half to even; nearbyint does the same in the
// default rounding mode.
bool to_int_checked(float f, int lo, int hi, int &out)
{
    // NaN and the infinities have no integer to round to. On this and the range failure below, out
    // keeps its old value.
    if (!std::isfinite(f))
        return false;
    double r = std::nearbyint(static_cast<double>(f));
    // The range is tested while the number is still a double, because converting a double that
    // does not fit an int is undefined behaviour.
    if (r < lo || r > hi)
        return false;
    out = static_cast<int>(r);
    return true;
}

std::string describe(float f)
{
    // NaN gets words of its own; what printf makes of it varies between platforms, in sign and in
    // spelling.
    if (std::isnan(f))
        return "not a number";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
    return buf;
}

} // namespace

// Reports the first field that fails, in the order year, month, count. The limits apply after
// rounding, so a month stored as 12.5 rounds to the even 12 and is accepted, while 12.6 becomes 13
// and is refused. A count of 0 is valid and describes a table without issue years.
Result<HeaderValues> check_rate_header(const RateHeader &h)
{
    HeaderValues v{};
    if (!to_int_checked(h.start_year(), kFirstPeriodYear, 9999, v.start_year))
        return Status::fail("The redemption table header gives the period's first year as " +
                            describe(h.start_year()) + " (byte offset " +
                            std::to_string(H::start_year.offset) + "); it must be " +
                            std::to_string(kFirstPeriodYear) + " to 9999.");
    if (!to_int_checked(h.start_month(), 1, 12, v.start_month))
        return Status::fail("The redemption table header gives the period's first month as " +
                            describe(h.start_month()) + " (byte offset " +
                            std::to_string(H::start_month.offset) + "); it must be 1 to 12.");
    if (!to_int_checked(h.year_count(), 0, kMaxRateYears, v.year_count))
        return Status::fail("The redemption table header gives the number of issue years as " +
                            describe(h.year_count()) + " (byte offset " +
                            std::to_string(H::year_count.offset) + "); it must be 0 to " +
                            std::to_string(kMaxRateYears) + ".");
    return v;
}

std::array<std::uint8_t, kRateRecordSize> encode_rate_record(const RateYearRecord &r)
{
    std::array<std::uint8_t, kRateRecordSize> b;
    // Any byte that no field covers is written as a space, so the record never carries
    // uninitialised memory to disk.
    b.fill(' ');
    le::put_i16(b.data() + Y::issue_year.offset, r.table_issue_year);
    le::put_i16(b.data() + Y::period_month.offset, r.table_period_month);
    for (std::size_t i = 0; i < 12; ++i)
        le::put_f32(b.data() + Y::values.offset + 4 * i, r.table_values[i]);
    return b;
}

// p must point at a whole record, since no length is passed. The year and period month come back
// as stored, with no range check; read_year_records sorts out the ones that do not fit.
RateYearRecord decode_rate_record(const std::uint8_t *p)
{
    RateYearRecord r;
    r.table_issue_year = le::get_i16(p + Y::issue_year.offset);
    r.table_period_month = le::get_i16(p + Y::period_month.offset);
    for (std::size_t i = 0; i < 12; ++i)
        r.table_values[i] = le::get_f32(p + Y::values.offset + 4 * i);
    return r;
}

// Discards what the table held: each value becomes 0, "no value", and each first record number
// becomes 0, which no year record can have because they start at 2. first_year is left alone, so
// the caller sets it separately.
void RateTable::resize(int year_count)
{
    if (year_count < 0)
        year_count = 0;
    rate_year_count = year_count;
    values.assign(static_cast<std::size_t>(year_count) * kTableColumns, 0.0f);
    rate_year_first_record.assign(static_cast<std::size_t>(year_count), 0);
}

// A place outside the table reads as 0, so a bond issued in a year the table does not cover simply
// has no value.
float RateTable::rate_table(int year_index, int column) const
{
    if (year_index < 0 || year_index >= rate_year_count || column < 0 || column >= kTableColumns)
        return 0.0f;
    std::size_t i = static_cast<std::size_t>(year_index) * kTableColumns + static_cast<std::size_t>(column);
    // The count alone does not prove that the values exist: load_rate_file sets rate_year_count on
    // a table before its vector has been sized.
    return i < values.size() ? values[i] : 0.0f;
}

void RateTable::set(int year_index, int column, float v)
{
    if (year_index < 0 || year_index >= rate_year_count || column < 0 || column >= kTableColumns)
        return;
    std::size_t i = static_cast<std::size_t>(year_index) * kTableColumns + static_cast<std::size_t>(column);
    if (i < values.size())
        values[i] = v;
}

// Tells only that the year lies within the table's range; its values may still all be 0 when the
// file held no usable record for it.
bool RateTable::has_year(int issue_year) const
{
    int y = issue_year - first_year;
    return y >= 0 && y < rate_year_count;
}

Result<std::unique_ptr<RateFile>> RateFile::open(const std::filesystem::path &path, OpenMode mode)
{
    auto f = open_random_file(path, mode);
    if (!f)
        return f.status();
    return std::make_unique<RateFile>(std::move(*f));
}

Result<int> RateFile::record_count()
{
    auto n = records_.record_count();
    if (!n)
        return n.status();
    // The limit is tested before the count is narrowed to int.
    if (*n > kMaxRateRecords)
        return Status::fail("The redemption table file " + records_.name() + " is too large to be a table.");
    return static_cast<int>(*n);
}

// The record count is checked first so that an empty or too short file gets a message of its own.
// Whether the numbers in the header make sense is left to check_rate_header.
Status RateFile::read_header(RateHeader &h)
{
    auto n = record_count();
    if (!n)
        return n.status();
    if (*n < 1)
        return Status::fail("The redemption table file " + records_.name() +
                            " has no header record (it is shorter than " + std::to_string(kRateRecordSize) +
                            " bytes).");
    return records_.read(1, h.bytes, "the header of " + records_.name());
}

Status RateFile::write_header(const RateHeader &h)
{
    return records_.write(1, h.bytes, "the header of " + records_.name());
}

Status RateFile::read_year(int record_no, RateYearRecord &r)
{
    // Records are numbered from 1 and the first is the header, so year data starts at 2. The same
    // test in write_year keeps a year from overwriting the header.
    if (record_no < 2)
        return Status::fail("Record " + std::to_string(record_no) + " of " + records_.name() +
                            " is not a year record");
    std::array<std::uint8_t, kRateRecordSize> b;
    auto st = records_.read(record_no, b);
    if (!st)
        return st;
    // r is assigned only after the read succeeded, so a failure leaves the caller's record as it
    // was.
    r = decode_rate_record(b.data());
    return Status::ok();
}

Status RateFile::write_year(int record_no, const RateYearRecord &r)
{
    if (record_no < 2)
        return Status::fail("Record " + std::to_string(record_no) + " of " + records_.name() +
                            " is not a year record");
    return records_.write(record_no, encode_rate_record(r));
}

namespace {

// Takes first_year and rate_year_count from table as input and replaces the whole table at the
// end. The count must already be within its limits, which load_rate_table sees to.
Status read_year_records(RateFile &file, RateTable &table)
{
    const int count = table.rate_year_count;
    auto size = file.records().size();
    if (!size)
        return size.status();
    if (*size > kMaxRateFileBytes)
        return Status::fail("The redemption table file " + file.records().name() + " is " +
                            with_thousands(*size) + " bytes long, longer than the largest table (" +
                            with_thousands(kMaxRateFileBytes) +
                            " bytes: a header and six records for each of " + std::to_string(kMaxRateYears) +
                            " issue years).");
    // A table cut off (a copy that stopped, a disk that filled) would read as zeros, that is
    // as "no value" for every bond it lost: it is refused, saying what is missing and where.
    const std::string damaged = "The redemption table file " + file.records().name() + " is damaged: ";
    if (const std::int64_t tail = *size % kRateRecordSize; tail != 0)
        return Status::fail(damaged + "it is " + with_thousands(*size) + " bytes long, and its last " +
                            with_thousands(tail) + " bytes (from byte offset " + with_thousands(*size - tail) +
                            ") are no whole record of " + std::to_string(kRateRecordSize) + " bytes.");
    const int last = static_cast<int>(*size / kRateRecordSize);
    // The header takes one record, hence last - 1. A header counting 10 issue years needs 60 year
    // records, so the file must hold at least 61 records; more than that is accepted.
    if (const std::int64_t needed = std::int64_t{6} * count; last - 1 < needed)
        return Status::fail(damaged + "its header counts " + std::to_string(count) + " issue years (" +
                            with_thousands(needed) + " year records), but it holds " + with_thousands(last - 1) +
                            (last - 1 == 1 ? " year record" : " year records") + ": it ends at byte offset " +
                            with_thousands(*size) + ", and the whole table is " +
                            with_thousands((needed + 1) * kRateRecordSize) + " bytes long.");
    // Every record of the file is read: the size check above bounds them, and the table
    // window may have put a year's six records after the last ones the header counts (when
    // that year's records were out of order). Later records win.
    RateTable t;
    t.first_year = table.first_year;
    t.resize(count);
    t.rate_last_issue_year = 0;

    // Read in blocks so a large table costs no large buffer.
    constexpr int kBlock = 1024;
    std::vector<std::uint8_t> buf;
    // Starts at 2 to skip the header. With last = 2500 the blocks begin at 2, 1026 and 2050 and
    // hold 1024, 1024 and 451 records.
    for (int first = 2; first <= last; first += kBlock) {
        int m = std::min(kBlock, last - first + 1);
        buf.resize(static_cast<std::size_t>(m) * kRateRecordSize);
        auto st = file.records().read_run(first, buf);
        if (!st)
            return st;
        for (int j = 0; j < m; ++j) {
            RateYearRecord r = decode_rate_record(buf.data() + static_cast<std::size_t>(j) * kRateRecordSize);
            // Set before the range test below, so after the loop it is the year in the file's last
            // record, even if that record was skipped. It stays 0 when there are no year records.
            t.rate_last_issue_year = r.table_issue_year;
            int y = r.table_issue_year - t.first_year;
            // A year or period month outside the table has nowhere to go: it gives no value.
            if (y < 0 || y >= count || r.table_period_month < 1 || r.table_period_month > 6)
                continue;
            // Each month of the period owns twelve neighbouring columns, one per issue month:
            // period month 3 fills columns 24 to 35. value_in_period_month relies on the same
            // layout.
            int c = (r.table_period_month - 1) * 12;
            for (int i = 0; i < 12; ++i)
                t.set(y, c + i, r.table_values[static_cast<std::size_t>(i)]);
            // Remembers the file's own record number, counted from 1 with the header, not an index
            // into the block.
            if (r.table_period_month == 1)
                t.rate_year_first_record[static_cast<std::size_t>(y)] = first + j;
        }
    }
    table = std::move(t);
    return Status::ok();
}

} // namespace

Status load_rate_table(RateFile &file, RateTable &table)
{
    // The count sizes the table's memory, so it is bounded before anything is allocated.
    int count = table.rate_year_count;
    if (count < 0 || count > kMaxRateYears)
        return Status::fail("The redemption table's year count " + std::to_string(count) + " is not 0 to " +
                            std::to_string(kMaxRateYears) + ".");
    // The vectors report a failed allocation by throwing; here it becomes a Status like other
    // failures. The caller's table is still intact then, because the reading fills a local one.
    try {
        return read_year_records(file, table);
    } catch (const std::bad_alloc &) {
        return Status::fail("There is not enough memory to load the redemption table " +
                            file.records().name() + ".");
    }
}

// Replaces table and period together or not at all, so values are never paired with the period of
// another file. first_year comes from the caller, as the header does not hold it.
Status load_rate_file(RateFile &file, RateTable &table, Period &period, int first_year)
{
    RateHeader h;
    auto st = file.read_header(h);
    if (!st)
        return st;
    auto v = check_rate_header(h);
    if (!v)
        return Status::fail(file.records().name() + ": " + v.message());
    RateTable t;
    t.first_year = first_year;
    t.rate_year_count = v->year_count;
    st = load_rate_table(file, t);
    if (!st)
        return st;
    table = std::move(t);
    period = Period::starting(v->start_year, v->start_month);
    return Status::ok();
}

// k is the month within the period, 0 to 5. For k = 3 and a bond issued in February the column is
// 3 * 12 + 2 - 1 = 37.
Cents value_in_period_month(const RateTable &table, int issue_month, int issue_year, int denom, int k)
{
    if (k < 0 || k > 5 || issue_month < 1 || issue_month > 12)
        return 0;
    float v = table.rate_table(issue_year - table.first_year, k * 12 + issue_month - 1);
    // Tested before the sign, because a NaN fails every comparison and would otherwise come out as
    // 0 below.
    if (!std::isfinite(v))
        return kOutOfRange; // damage, shown as such rather than as no value
    if (!(v > 0.0f))
        return 0;
    return scaled_cents(v, denom);
}

Valuation value_bond(const RateTable &table, const Period &period, int issue_month, int issue_year, int denom,
                     int month, int year)
{
    Valuation out;
    int k = period.offset_of(month, year);
    // A month outside the loaded period returns the Valuation as constructed, without looking at
    // the table.
    if (k < 0)
        return out;
    out.amount = value_in_period_month(table, issue_month, issue_year, denom, k);
    out.interest = subtract_cents(out.amount, purchase_price_cents(denom));
    return out;
}

} // namespace ee

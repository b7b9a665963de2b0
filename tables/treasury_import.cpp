#include "tables/treasury_import.h"

#include "core/file_io.h"
#include "core/le.h"
#include "core/money.h"
#include "core/shared.h"
#include "core/text.h"

#include <array>
#include <cstdint>
#include <new>
#include <optional>
#include <system_error>
#include <vector>

namespace ee {

namespace {

constexpr std::size_t kLeadWidth = 11; // series, redemption year and month, issue year
constexpr std::size_t kFieldWidth = 6;
constexpr std::size_t kMaxFields = 12;
// The last issue year a table can hold; a redemption year beyond it could not be the
// period of a table either.
constexpr int kLastTableYear = kFirstIssueYear + kMaxRateYears - 1;
// A value file is some 20 KB; anything far larger is not one.
constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

bool all_digits(std::string_view s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

int number_of(std::string_view digits)
{
    int n = 0;
    for (char c : digits)
        n = n * 10 + (c - '0');
    return n;
}

struct ValueLine {
    int redemption_year = 0;
    int redemption_month = 0;
    int issue_year = 0;
    std::array<float, 12> values{}; // $50 values in dollars, issue months January..December
};

Status line_error(std::size_t line_no, const std::string &what)
{
    return Status::fail("line " + std::to_string(line_no) + ": " + what);
}

// One N line, checked column by column. Returns the failure with the line number.
Result<ValueLine> parse_n_line(std::string_view line, std::size_t line_no)
{
    if (line.size() < kLeadWidth || (line.size() - kLeadWidth) % kFieldWidth != 0 ||
        (line.size() - kLeadWidth) / kFieldWidth > kMaxFields)
        return line_error(line_no, "a Series EE line is 11 characters followed by up to twelve 6-character "
                                   "fields (11 + 6n characters, at most 83); this one has " +
                                       std::to_string(line.size()) + ".");
    ValueLine v;
    std::string_view ry = line.substr(1, 4), rm = line.substr(5, 2), iy = line.substr(7, 4);
    if (!all_digits(ry))
        return line_error(line_no,
                          "the redemption year " + quoted(ry) + " (columns 2-5) is not four digits.");
    if (!all_digits(rm))
        return line_error(line_no,
                          "the redemption month " + quoted(rm) + " (columns 6-7) is not two digits.");
    if (!all_digits(iy))
        return line_error(line_no, "the issue year " + quoted(iy) + " (columns 8-11) is not four digits.");
    v.redemption_year = number_of(ry);
    v.redemption_month = number_of(rm);
    v.issue_year = number_of(iy);
    if (v.redemption_month < 1 || v.redemption_month > 12)
        return line_error(line_no,
                          "the redemption month " + std::string(rm) + " (columns 6-7) is not 01 to 12.");
    if (v.redemption_year < kFirstIssueYear || v.redemption_year > kLastTableYear)
        return line_error(line_no, "the redemption year " + std::string(ry) + " (columns 2-5) is not " +
                                       std::to_string(kFirstIssueYear) + " to " +
                                       std::to_string(kLastTableYear) + ".");
    if (v.issue_year > v.redemption_year)
        return line_error(line_no, "the issue year " + std::string(iy) + " is after the redemption year " +
                                       std::string(ry) + ".");

    std::size_t fields = (line.size() - kLeadWidth) / kFieldWidth;
    for (std::size_t i = 0; i < fields; ++i) {
        std::size_t at = kLeadWidth + i * kFieldWidth;
        std::string_view f = line.substr(at, kFieldWidth);
        if (all_digits(f)) {
            // Cents of a $25 unit; the $50 bond is worth twice that. Computed in cents so the
            // stored float is the one nearest the decimal amount (001680 gives 33.60).
            v.values[i] = to_stored(static_cast<Cents>(number_of(f)) * 2);
        } else if (f == "NO PAY" || f == "      ") {
            v.values[i] = 0.0f; // not yet payable, or not issued that month
        } else {
            return line_error(line_no, "the field for " + std::string(month_abbrev(static_cast<int>(i) + 1)) +
                                           " (columns " + std::to_string(at + 1) + "-" +
                                           std::to_string(at + kFieldWidth) + ") is " + quoted(f) +
                                           ": neither six digits, NO PAY nor blank.");
        }
    }
    return v;
}

} // namespace

Result<ImportedTable> parse_treasury_values(std::string_view text)
{
    if (text.empty())
        return Status::fail("The value file is empty.");

    // Pass 1: check every N line, so a malformed one is refused wherever it stands.
    std::vector<ValueLine> lines;
    TextLines reader(text);
    for (std::string_view line; reader.next(line);) {
        if (line.empty() || line.front() != 'N')
            continue; // E, I and S series, and blank lines
        auto v = parse_n_line(line, reader.number());
        if (!v)
            return v.status();
        lines.push_back(*v);
    }
    if (lines.empty())
        return Status::fail("The value file holds no Series EE (N) lines.");

    // Pass 2: the period is the six months from the first N line's redemption month.
    ImportedTable out;
    out.start_year = lines.front().redemption_year;
    out.start_month = lines.front().redemption_month;
    const Period period = Period::starting(out.start_year, out.start_month);

    std::vector<std::array<float, kTableColumns>> rows; // index issue year - 1980
    std::array<bool, 6> month_seen{};
    for (const ValueLine &v : lines) {
        int k = period.offset_of(v.redemption_month, v.redemption_year);
        if (k < 0) {
            ++out.lines_outside_period;
            continue;
        }
        if (v.issue_year < kFirstIssueYear) {
            ++out.lines_before_1980;
            continue;
        }
        auto y = static_cast<std::size_t>(v.issue_year - kFirstIssueYear);
        if (rows.size() <= y)
            rows.resize(y + 1, std::array<float, kTableColumns>{});
        for (std::size_t m = 0; m < 12; ++m)
            rows[y][static_cast<std::size_t>(k) * 12 + m] = v.values[m];
        month_seen[static_cast<std::size_t>(k)] = true;
        ++out.lines_used;
    }
    if (rows.empty())
        return Status::fail("The value file holds no Series EE values for issue years from " +
                            std::to_string(kFirstIssueYear) + " on.");

    out.table.resize(static_cast<int>(rows.size()));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (int c = 0; c < kTableColumns; ++c)
            out.table.set(static_cast<int>(y), c, rows[y][static_cast<std::size_t>(c)]);
        // Six records per issue year after the header: year y starts at record 2 + 6y.
        out.table.rate_year_first_record[y] = 2 + 6 * static_cast<int>(y);
    }
    out.table.rate_last_issue_year = out.last_issue_year();
    for (bool seen : month_seen)
        out.months_found += seen ? 1 : 0;
    return out;
}

std::string encode_rate_file(const ImportedTable &t)
{
    const int years = t.table.rate_year_count;
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(1 + 6 * years) * kRateRecordSize);

    RateHeader h;
    h.bytes.fill(0);
    for (int i = rate_header_layout::text.offset; i < rate_header_layout::text.end(); ++i)
        h.bytes[static_cast<std::size_t>(i)] = ' ';
    h.set_start(t.start_year, t.start_month);
    h.set_year_count(years);
    bytes.append(reinterpret_cast<const char *>(h.bytes.data()), h.bytes.size());

    for (int y = 0; y < years; ++y) {
        for (int k = 0; k < 6; ++k) {
            RateYearRecord r;
            r.table_issue_year = static_cast<std::int16_t>(kFirstIssueYear + y);
            r.table_period_month = static_cast<std::int16_t>(k + 1);
            for (int m = 0; m < 12; ++m)
                r.table_values[static_cast<std::size_t>(m)] = t.table.rate_table(y, k * 12 + m);
            auto b = encode_rate_record(r);
            bytes.append(reinterpret_cast<const char *>(b.data()), b.size());
        }
    }
    return bytes;
}

Status import_treasury_values(const std::filesystem::path &asc, const std::filesystem::path &rat_file,
                              ImportedTable *summary)
{
    if (file_absent(asc))
        return Status::fail("There is no value file " + printable_path(asc) + ".");
    auto text = read_whole_file(asc, kMaxFileBytes, "a savings bond value file");
    if (!text)
        return text.status();
    Result<ImportedTable> table = Status::fail("");
    try {
        table = parse_treasury_values(*text);
    } catch (const std::bad_alloc &) {
        return Status::fail("There is not enough memory to read the value file " + printable_path(asc) + ".");
    }
    if (!table)
        return Status::fail(printable_path(asc) + ": " + table.message());
    auto st = replace_file(rat_file, encode_rate_file(*table));
    if (!st)
        return st;
    if (summary != nullptr)
        *summary = std::move(*table);
    return Status::ok();
}

} // namespace ee

#include "tables/treasury_import.h"

#include "core/calendar.h"
#include "core/file_io.h"
#include "core/maturity.h"
#include "core/money.h"
#include "core/text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <new>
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

int number_of(std::string_view digits)
{
    return static_cast<int>(digits_value(digits));
}

Status line_error(std::size_t line_no, const std::string &what)
{
    return Status::fail("line " + std::to_string(line_no) + ": " + what);
}

// One line of a series, checked column by column. Returns the failure with the line number.
Result<ValueLine> parse_value_line(std::string_view line, std::size_t line_no, Series series)
{
    if (line.size() < kLeadWidth || (line.size() - kLeadWidth) % kFieldWidth != 0 ||
        (line.size() - kLeadWidth) / kFieldWidth > kMaxFields)
        return line_error(line_no, "a " + std::string(series_facts(series).title) +
                                       " line is 11 characters followed by up to twelve 6-character "
                                       "fields (11 + 6n characters, at most 83); this one has " +
                                       std::to_string(line.size()) + ".");
    ValueLine v;
    v.series = series;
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
            v.values[i] = value_of_50(static_cast<Cents>(number_of(f)));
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

// The first month of the file's period. Each redemption month of a value file lists about
// as many lines as the others (one per issue year, so a month of a later year lists one
// more), so the run of six months that holds most of the lines is the one that holds most
// of the file's months; counting months, not lines, keeps the extra issue year of later
// months from moving the period (a file of eight months keeps its first six). A month of
// fewer than half the lines of the fullest is stray lines, not a month of the file, and
// starts no run. Of equal runs the earliest wins. The run must hold more than half of the
// lines, or the file is refused.
Result<YearMonth> period_of_most_lines(const std::vector<ValueLine> &lines)
{
    std::map<int, int> per_month; // month number -> lines
    for (const ValueLine &v : lines)
        ++per_month[month_number({v.redemption_year, v.redemption_month})];
    int fullest = 0;
    for (const auto &[month, count] : per_month)
        fullest = std::max(fullest, count);
    auto counts = [&](int count) { return 2 * count >= fullest; };

    int best_start = 0, best_months = -1;
    long long best_lines = 0;
    for (const auto &[start, count] : per_month) {
        if (!counts(count))
            continue;
        int months = 0;
        long long held = 0;
        for (auto it = per_month.find(start); it != per_month.end() && it->first < start + 6; ++it) {
            held += it->second;
            months += counts(it->second) ? 1 : 0;
        }
        if (months > best_months) {
            best_months = months;
            best_start = start;
            best_lines = held;
        }
    }
    const auto n = static_cast<long long>(lines.size());
    const YearMonth from = month_of_number(best_start);
    if (2 * best_lines <= n)
        return Status::fail("The value file does not hold one period: its six redemption months " +
                            month_year_text(from) + " - " +
                            month_year_text(Period::starting(from.year, from.month).month_at(5)) + " hold " +
                            std::to_string(best_lines) + " of its " + std::to_string(n) +
                            " Series EE lines, no more than half.");
    return from;
}

} // namespace

bool all_digits(std::string_view s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

long digits_value(std::string_view digits)
{
    long n = 0;
    for (char c : digits)
        n = n * 10 + (c - '0');
    return n;
}

namespace {

// Every line of the series wanted (all four when `only` is empty), each checked; the
// lines of the file's period, the earliest six months that hold most of its N lines.
struct FileLines {
    std::vector<ValueLine> lines;
    YearMonth period;
    std::array<std::string, kAllSeries.size()> refused; // why a series other than EE is left out
};

Result<FileLines> read_value_lines(std::string_view text, std::optional<Series> only)
{
    if (text.empty())
        return Status::fail("The value file is empty.");

    // Pass 1: check every line, so a malformed one is refused wherever it stands. A malformed
    // line of another series leaves that series out, told, and the Series EE table as it is.
    FileLines out;
    std::vector<ValueLine> ee;
    TextLines reader(text);
    for (std::string_view line; reader.next(line);) {
        const std::optional<Series> series = line.empty() ? std::nullopt : series_of_letter(line.front());
        if (!series || (only && *series != *only && *series != Series::EE))
            continue; // another series, a blank line
        std::string &refused = out.refused[static_cast<std::size_t>(*series)];
        if (!refused.empty())
            continue;
        auto v = parse_value_line(line, reader.number(), *series);
        if (!v) {
            if (*series == Series::EE)
                return v.status();
            refused = v.message();
            std::erase_if(out.lines, [&](const ValueLine &l) { return l.series == *series; });
            continue;
        }
        (v->series == Series::EE ? ee : out.lines).push_back(*v);
    }
    if (ee.empty())
        return Status::fail("The value file holds no Series EE (N) lines.");

    // Pass 2: the period is the earliest six months that hold most of the N lines.
    auto chosen = period_of_most_lines(ee);
    if (!chosen)
        return chosen.status();
    out.period = *chosen;
    if (!only || *only == Series::EE)
        out.lines.insert(out.lines.begin(), ee.begin(), ee.end());
    return out;
}

} // namespace

Result<ImportedTable> parse_treasury_values(std::string_view text)
{
    auto read = read_value_lines(text, Series::EE);
    if (!read)
        return read.status();
    return table_from_lines(read->lines, read->period, "The value file");
}

Result<ImportedTables> parse_treasury_file(std::string_view text)
{
    auto read = read_value_lines(text, std::nullopt);
    if (!read)
        return read.status();
    auto tables = tables_from_lines(read->lines, read->period, "The value file");
    if (tables)
        tables->refused = read->refused;
    return tables;
}

Result<ImportedTables> tables_from_lines(const std::vector<ValueLine> &lines, YearMonth start,
                                         std::string_view source)
{
    ImportedTables out;
    for (Series s : kAllSeries) {
        const bool any =
            std::any_of(lines.begin(), lines.end(), [s](const ValueLine &v) { return v.series == s; });
        if (!any && s != Series::EE)
            continue;
        auto t = table_from_lines(lines, start, source, s);
        if (t)
            out.of[static_cast<std::size_t>(s)] = std::move(*t);
        else if (s == Series::EE)
            return t.status();
        // A series none of whose lines fall in the period has no table.
    }
    return out;
}

Result<ImportedTable> table_from_lines(const std::vector<ValueLine> &lines, YearMonth start,
                                       std::string_view source, Series s)
{
    const SeriesFacts &facts = series_facts(s);
    const int first_year = facts.table_first_year;
    ImportedTable out;
    out.series = s;
    out.start_year = start.year;
    out.start_month = start.month;
    out.table.first_year = first_year;
    const Period period = Period::starting(out.start_year, out.start_month);

    std::vector<std::array<float, kTableColumns>> rows; // index issue year - first_year
    std::array<bool, 6> month_seen{};
    std::map<int, int> outside; // month number -> lines
    for (const ValueLine &v : lines) {
        if (v.series != s)
            continue;
        ++out.lines_read;
        int k = period.offset_of(v.redemption_month, v.redemption_year);
        if (k < 0) {
            ++out.lines_outside_period;
            ++outside[month_number({v.redemption_year, v.redemption_month})];
            continue;
        }
        if (v.issue_year < first_year) {
            ++out.lines_before_1980;
            continue;
        }
        if (v.issue_year > kLastTableYear)
            return Status::fail("Issue year " + std::to_string(v.issue_year) +
                                " is beyond the last a table holds (" + std::to_string(kLastTableYear) +
                                ").");
        auto y = static_cast<std::size_t>(v.issue_year - first_year);
        if (rows.size() <= y)
            rows.resize(y + 1, std::array<float, kTableColumns>{});
        for (std::size_t m = 0; m < 12; ++m)
            rows[y][static_cast<std::size_t>(k) * 12 + m] = v.values[m];
        month_seen[static_cast<std::size_t>(k)] = true;
        ++out.lines_used;
    }
    if (rows.empty())
        return Status::fail(std::string(source) + " holds no " + std::string(facts.title) +
                            " values for issue years from " + std::to_string(first_year) + " on.");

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
    for (const auto &[month, count] : outside)
        out.months_outside_period.push_back(MonthLines{month_of_number(month), count});
    return out;
}

std::string import_summary(const ImportedTable &t)
{
    std::string s = std::to_string(t.lines_read) + " lines read";
    const int ignored = t.lines_outside_period + t.lines_before_1980;
    if (ignored == 0)
        return s + ".";
    s += ", " + std::to_string(ignored) + " ignored: ";
    std::string sep;
    for (const MonthLines &m : t.months_outside_period) {
        s += sep + std::to_string(m.lines) + " of " + month_year_text(m.month);
        sep = ", ";
    }
    if (t.lines_before_1980 > 0)
        s += sep + std::to_string(t.lines_before_1980) + " of issue years before " +
             std::to_string(kFirstIssueYear);
    return s + ".";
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
            r.table_issue_year = static_cast<std::int16_t>(t.table.first_year + y);
            r.table_period_month = static_cast<std::int16_t>(k + 1);
            for (int m = 0; m < 12; ++m)
                r.table_values[static_cast<std::size_t>(m)] = t.table.rate_table(y, k * 12 + m);
            auto b = encode_rate_record(r);
            bytes.append(reinterpret_cast<const char *>(b.data()), b.size());
        }
    }
    return bytes;
}

namespace {

// Reads the value file and parses it with `parse`, refusing as the imports do: a missing
// file as such, a damaged one with its name.
template <class T, class Parse> Result<T> read_value_file(const std::filesystem::path &asc, Parse parse)
{
    auto text = read_whole_file(asc, kMaxFileBytes, "a savings bond value file");
    if (!text) {
        // Looked at only when the read failed: a missing file is told as such.
        if (file_absent(asc))
            return Status::fail("There is no value file " + printable_path(asc) + ".");
        return text.status();
    }
    Result<T> parsed = Status::fail("");
    try {
        parsed = parse(*text);
    } catch (const std::bad_alloc &) {
        return Status::fail("There is not enough memory to read the value file " + printable_path(asc) + ".");
    }
    if (!parsed)
        return Status::fail(printable_path(asc) + ": " + parsed.message());
    return parsed;
}

} // namespace

Status import_treasury_values(const std::filesystem::path &asc, const std::filesystem::path &rat_file,
                              ImportedTable *summary, const FileWrapper &wrap)
{
    // Refused before the value file is read: the table says why it cannot be replaced.
    if (auto st = refuse_read_only(rat_file, "The redemption table file"); !st)
        return st;
    auto table = read_value_file<ImportedTable>(
        asc, [](std::string_view text) { return parse_treasury_values(text); });
    if (!table)
        return table.status();
    auto st = write_imported_table(*table, rat_file, wrap);
    if (!st)
        return st;
    if (summary != nullptr)
        *summary = std::move(*table);
    return Status::ok();
}

Status write_imported_table(const ImportedTable &t, const std::filesystem::path &rat_file,
                            const FileWrapper &wrap)
{
    if (auto st = refuse_read_only(rat_file, "The redemption table file"); !st)
        return st;
    ReplaceOptions opt;
    opt.wrap = wrap;
    return replace_file(rat_file, encode_rate_file(t), opt);
}

std::filesystem::path series_table_path(const std::filesystem::path &program_dir, Series s)
{
    return find_file_nocase(program_dir, series_facts(s).table_file);
}

Status write_imported_tables(const ImportedTables &t, const std::filesystem::path &program_dir,
                             const FileWrapper &wrap)
{
    for (Series s : kAllSeries)
        if (t[s])
            if (auto st = refuse_read_only(series_table_path(program_dir, s), "The redemption table file");
                !st)
                return st;
    // Series EE last: its table is the one the program cannot start without, so it is the
    // one a failure on the way leaves as it was longest.
    for (Series s : {Series::I, Series::E, Series::SN, Series::EE}) {
        if (!t[s])
            continue;
        if (Status st = write_imported_table(*t[s], series_table_path(program_dir, s), wrap); !st)
            return st;
    }
    return Status::ok();
}

Status import_treasury_file(const std::filesystem::path &asc, const std::filesystem::path &program_dir,
                            ImportedTables *summary, const FileWrapper &wrap)
{
    if (auto st = refuse_read_only(series_table_path(program_dir, Series::EE), "The redemption table file");
        !st)
        return st;
    auto tables = read_value_file<ImportedTables>(asc, parse_treasury_file);
    if (!tables)
        return tables.status();
    if (auto st = write_imported_tables(*tables, program_dir, wrap); !st)
        return st;
    if (summary != nullptr)
        *summary = std::move(*tables);
    return Status::ok();
}

} // namespace ee

/*
 * Stateless helpers that carry rate values between the table, the cell texts and the file.
 * year_cells() turns a table row into texts, leave_cell() normalises what is typed, year_records()
 * turns the texts into six records, and the write functions put records and header fields into an
 * open RateFile. The cells share one layout throughout: index k * 12 + m, with k the month of the
 * period (0 to 5) and m the issue month (0 to 11). Amounts pass through whole cents on the way to
 * text and to stored floats.
 */
#include "tables/table_logic.h"

#include "core/calendar.h"
#include "core/text.h"

#include <algorithm>
#include <cmath>

namespace ee::tables {

namespace {

// The broken bar of the printed rows: character 166 of the printer's Windows-1252 font.
constexpr const char *kBrokenBar = "\u00A6";
constexpr int kZoneWidth = 14; // print zones start at columns 1, 15, 29, ...

} // namespace

std::string cell_text(Cents amount)
{
    // The fixed width matters to printed_lines(), which joins the cells of a row without
    // separators.
    return pad_left(format_mask(amount, "####.00"), kCellWidth);
}

std::string cell_text_of(float value)
{
    return cell_text(cents_of(value));
}

double cell_number(std::string_view text)
{
    return val(text);
}

float cell_value(std::string_view text)
{
    return to_stored(cents_from_dollars(cell_number(text)));
}

bool cell_accepts(char32_t c)
{
    // The asterisk is let in as the copy mark that leave_cell() replaces.
    return (c >= U'0' && c <= U'9') || c == U'.' || c == U'*';
}

bool cell_text_allowed(std::string_view text)
{
    // Blanks pass because cell_text() pads with them.
    for (char c : text)
        if (c != ' ' && !cell_accepts(static_cast<unsigned char>(c)))
            return false;
    return true;
}

std::string leave_cell(std::string_view text, std::string &copy_value)
{
    std::string t(text.substr(0, kCellWidth));
    if (cell_number(t) > kMaxCellValue)
        t = kCappedValue;
    // An asterisk in first place repeats the cell left before: after 12.5, typing * gives 12.50.
    // The result becomes the new copy value, so a run of asterisks repeats the same amount.
    if (!t.empty() && t.front() == '*')
        t = copy_value;
    std::string out = cell_text(cents_from_dollars(cell_number(t)));
    copy_value = out;
    return out;
}

CellTexts year_cells(const RateTable &table, int year_index)
{
    CellTexts cells;
    for (int i = 0; i < kCellCount; ++i)
        cells[static_cast<std::size_t>(i)] = cell_text_of(table.rate_table(year_index, i));
    return cells;
}

CellTexts empty_cells()
{
    CellTexts cells;
    cells.fill(cell_text(0));
    return cells;
}

std::array<std::string, 4> year_digits(int year)
{
    std::string s = str_signed(year); // " 1995": the digits follow the sign blank
    std::array<std::string, 4> out;
    // The size test keeps substr() within the text: the year 95 gives 9, 5 and two empty places.
    for (std::size_t i = 0; i < 4; ++i)
        out[i] = i + 1 < s.size() ? s.substr(i + 1, 1) : std::string();
    return out;
}

std::array<std::string, 6> column_headings(const Period &p)
{
    std::array<std::string, 6> out;
    for (int k = 0; k < 6; ++k) {
        YearMonth ym = p.month_at(k);
        out[static_cast<std::size_t>(k)] = std::string(month_abbrev(ym.month)) + str_signed(ym.year);
    }
    return out;
}

std::vector<std::string> year_list(const RateTable &table)
{
    std::vector<std::string> out;
    // A negative count would turn into a huge size in the cast, so it is raised to zero first.
    out.reserve(static_cast<std::size_t>(std::max(table.rate_year_count, 0)));
    for (int i = 0; i < table.rate_year_count; ++i)
        out.push_back(str_signed(table.first_year + i));
    return out;
}

int year_index_within(const RateTable &table, int year)
{
    // An empty table must leave here, because clamp() needs its upper bound not to be below the
    // lower one, and that bound would be -1. With 16 years from 1980, 1975 gives 0 and 2010 gives
    // 15.
    if (table.rate_year_count <= 0)
        return 0;
    return std::clamp(year - table.first_year, 0, table.rate_year_count - 1);
}

std::array<RateYearRecord, 6> year_records(int year, const CellTexts &cells)
{
    std::array<RateYearRecord, 6> out;
    for (int k = 0; k < 6; ++k) {
        RateYearRecord &r = out[static_cast<std::size_t>(k)];
        r.table_issue_year = static_cast<std::int16_t>(year);
        // Counts from the start of the period, 1 to 6, and is not a calendar month. Cell 13 goes
        // to the record with month 2, as its second value.
        r.table_period_month = static_cast<std::int16_t>(k + 1);
        for (int m = 0; m < 12; ++m)
            r.table_values[static_cast<std::size_t>(m)] =
                cell_value(cells[static_cast<std::size_t>(k * 12 + m)]);
    }
    return out;
}

Audit audit_cells(const CellTexts &cells)
{
    std::array<double, kCellCount> v{};
    for (int i = 0; i < kCellCount; ++i)
        v[static_cast<std::size_t>(i)] = cell_number(cells[static_cast<std::size_t>(i)]);
    auto at = [&v](int i) { return v[static_cast<std::size_t>(i)]; };

    Audit a;
    // Down each column: a later issue month is worth less than an earlier one.
    for (int c = 0; c < 6; ++c)
        for (int i = 12 * c; i <= 12 * c + 10; ++i)
            if (at(i + 1) > at(i)) {
                a.flagged[static_cast<std::size_t>(i)] = true;
                a.bad = true;
            }
    // Along each row: a later redemption month is worth more than an earlier one.
    for (int j = 0; j < 12; ++j)
        for (int c = 0; c < 5; ++c)
            if (at((c + 1) * 12 + j) < at(c * 12 + j)) {
                a.flagged[static_cast<std::size_t>((c + 1) * 12 + j)] = true;
                a.bad = true;
            }
    return a;
}

std::vector<std::string> printed_lines(const RateTable &table, const Period &period, int issue_year)
{
    std::vector<std::string> lines;
    const std::string rule(kPrintedWidth, '_');

    // The year goes to the next print zone as a number, with its sign blank.
    std::string title = "Eevault rate table for ";
    // The title is 23 characters long, so the next zone starts after 28: five blanks are added and
    // the year's digits begin in column 30.
    std::size_t zone = (title.size() / kZoneWidth + 1) * kZoneWidth;
    title.append(zone - title.size(), ' ');
    title += str_signed(issue_year);
    lines.push_back(title);
    lines.emplace_back();

    std::string heading(8, ' ');
    auto heads = column_headings(period);
    for (std::size_t k = 0; k < heads.size(); ++k) {
        heading += heads[k];
        if (k + 1 < heads.size())
            heading += "  ";
    }
    lines.push_back(heading);

    const int y = issue_year - table.first_year;
    for (int r = 12; r >= 1; --r) {
        // Puts a rule above December, September, June and March, as the rows run from December
        // down to January.
        if (r % 3 == 0) {
            lines.push_back(rule);
            lines.emplace_back();
        }
        std::string row = std::string(month_abbrev(r)) + kBrokenBar + "  ";
        for (int k = 0; k < 6; ++k)
            row += cell_text_of(table.rate_table(y, k * 12 + r - 1));
        lines.push_back(row);
    }
    lines.push_back(rule);
    return lines;
}

std::string period_entry_text(std::string_view year_answer, std::string_view month_answer)
{
    return "YEAR = '" + std::string(year_answer) + "' : MONTH = '" + std::string(month_answer) + "'";
}

std::optional<YearMonth> check_period_entry(std::string_view year_answer, std::string_view month_answer,
                                            int last_offered_year)
{
    const double y = val(year_answer);
    const double m = val(month_answer);
    // The range is tested before rounding, so a month of 0.6 is refused although it would round to
    // 1. Within the range, 10.5 becomes 10 and 11.5 becomes 12.
    if (y < kFirstPeriodYear || y > last_offered_year || m < 1 || m > 12)
        return std::nullopt;
    // Whole numbers as an integer assignment makes them: rounded half to even.
    return YearMonth{static_cast<int>(std::nearbyint(y)), static_cast<int>(std::nearbyint(m))};
}

Status write_period(RateFile &file, int year, int month)
{
    RateHeader h;
    // The header is read first so that its other fields are written back unchanged; if the read
    // fails, nothing is written.
    if (auto st = file.read_header(h); !st)
        return st;
    h.set_start(year, month);
    return file.write_header(h);
}

Status write_year_count(RateFile &file, int count)
{
    RateHeader h;
    if (auto st = file.read_header(h); !st)
        return st;
    h.set_year_count(count);
    return file.write_header(h);
}

Status write_year_records(RateFile &file, int first_record, const std::array<RateYearRecord, 6> &records)
{
    // Stops at the first failure; records written before it stay in the file.
    for (std::size_t k = 0; k < records.size(); ++k)
        if (auto st = file.write_year(first_record + static_cast<int>(k), records[k]); !st)
            return st;
    return Status::ok();
}

// Finds where a year's six records can be overwritten, or gives the place after the last record
// when they are not where the table says. A read error is returned as an error and does not lead
// to appending.
Result<int> rewrite_position(RateFile &file, const RateTable &table, int year)
{
    auto count = file.record_count();
    if (!count)
        return count.status();
    const int after_last = *count + 1;
    const int y = year - kFirstIssueYear;
    if (y < 0 || y >= table.rate_year_count ||
        static_cast<std::size_t>(y) >= table.rate_year_first_record.size())
        return after_last;
    const int r0 = table.rate_year_first_record[static_cast<std::size_t>(y)];
    // The six records must lie between the header and the end of the file: with 97 records, 92 is
    // the last possible start.
    if (r0 < 2 || r0 + 5 > *count)
        return after_last;
    for (int k = 0; k < 6; ++k) {
        RateYearRecord r;
        if (auto st = file.read_year(r0 + k, r); !st)
            return st;
        // Year and month are checked in each of the six, since writing at a wrong position would
        // overwrite another year's values.
        if (r.table_issue_year != year || r.table_period_month != k + 1)
            return after_last;
    }
    return r0;
}

} // namespace ee::tables

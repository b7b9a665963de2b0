#pragma once

// A redemption table file for the rate table window's tests: issue years 1980 to 1995, the
// period May to October 1995, values that pass the audit, and header bytes that the window
// must leave alone filled with a pattern.

#include "core/file_io.h"
#include "core/le.h"
#include "core/money.h"
#include "core/program.h"
#include "core/rate_table.h"
#include "tables/table_logic.h"
#include "tests/support/builders.h"
#include "tests/support/faulty_file.h"
#include "tests/support/temp_dir.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace ee::test {

// The $50 value, in cents, of issue month m (1..12) of year y in period month k (0..5): a
// later issue month is worth less, a later redemption month more.
inline Cents fixture_cents(int y, int k, int m)
{
    return 2000 + 37 * (1995 - y) + 12 * (12 - m) + 3 * k;
}

// The 72 cells of an issue year with the fixture's values, as the window shows them.
inline tables::CellTexts fixture_cells(int year)
{
    tables::CellTexts cells;
    for (int k = 0; k < 6; ++k)
        for (int m = 1; m <= 12; ++m)
            cells[static_cast<std::size_t>(k * 12 + m - 1)] = tables::cell_text(fixture_cents(year, k, m));
    return cells;
}

inline std::string record_bytes(const RateYearRecord &r)
{
    auto b = encode_rate_record(r);
    return std::string(reinterpret_cast<const char *>(b.data()), b.size());
}

inline RateYearRecord fixture_record(int year, int k)
{
    RateYearRecord r;
    r.table_issue_year = static_cast<std::int16_t>(year);
    r.table_period_month = static_cast<std::int16_t>(k + 1);
    for (int m = 1; m <= 12; ++m)
        r.table_values[static_cast<std::size_t>(m - 1)] = to_stored(fixture_cents(year, k, m));
    return r;
}

// The whole file: the header, then six records per issue year from 1980.
inline std::string fixture_table(int years = 16, int start_year = 1995, int start_month = 5)
{
    TableSpec t;
    t.start_year = start_year;
    t.start_month = start_month;
    t.year_count = years;
    t.first_year = kFirstIssueYear;
    t.last_year = kFirstIssueYear + years - 1;
    // Not ours: must come back as written.
    t.header_byte = [](std::size_t i) { return static_cast<std::uint8_t>(0x41 + i % 23); };
    t.value = [](int y, int m, int k) { return to_stored(fixture_cents(y, k, m)); };
    const Bytes b = rate_file_bytes(t);
    return std::string(b.begin(), b.end());
}

inline std::string fixture_header(int years, int start_year, int start_month)
{
    return fixture_table(years, start_year, start_month).substr(0, kRateRecordSize);
}

// A Treasury value file for November 1995 to April 1996, issue years 1980 to 1996 (1996
// from January on): Series EE value lines (cents of a $25 unit) after a line of another
// series.
inline std::string fixture_value_file()
{
    std::string text = "E199511198000610700610700610700610700610700616900594\r\n";
    for (int y = 1980; y <= 1996; ++y)
        for (int k = 0; k < 6; ++k) {
            const int month = (11 + k - 1) % 12 + 1;
            const int year = k < 2 ? 1995 : 1996;
            if (y > year)
                continue; // not issued yet
            char lead[16];
            std::snprintf(lead, sizeof lead, "N%04d%02d%04d", year, month, y);
            text += lead;
            for (int m = 1; m <= 12; ++m) {
                char field[8];
                std::snprintf(field, sizeof field, "%06d", 1000 + 10 * (1996 - y) + m + 20 * k);
                text += field;
            }
            text += "\r\n";
        }
    return text;
}

// A program directory holding the fixture table, opened as the program opens it. With a
// faulty file, every file the program writes is reached through FaultyFile so a test can
// make writes fail.
struct TableProgram {
    explicit TableProgram(bool faulty = false, const std::string &table = fixture_table())
        : dir("eevault-tables-"), program(dir.path())
    {
        write_text(dir / kRateFileName, table);
        program.set_today(Date{1995, 6, 15});
        if (auto st = program.open_rate_table(); !st)
            throw std::runtime_error(st.message());
        if (faulty) {
            program.wrap_files = faulty_files(plan);
            fault = &plan;
        }
    }
    std::string file() const { return read_text(dir / kRateFileName); }

    TempDir dir;
    Program program;
    Faults plan;
    Faults *fault = nullptr;
};

} // namespace ee::test

#pragma once

// A program directory in a temporary folder for the exchange tests: a small redemption
// table, bond files written record by record, and the program state on them.

#include "core/bond_file.h"
#include "core/file_io.h"
#include "core/program.h"
#include "core/rate_table.h"
#include "tests/support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace ee::test {

// A table for the period May to October 1995 covering issue years 1980 to 1995: the $50
// value of issue month m of year y in period month k is 25 + (1995 - y) + m / 100 + k / 10.
inline void write_exchange_rate_table(const std::filesystem::path &dir, int start_year = 1995,
                                      int start_month = 5)
{
    std::ofstream f(dir / "eevault.rat", std::ios::binary | std::ios::trunc);
    RateHeader h;
    h.bytes.fill(' ');
    h.set_start(start_year, start_month);
    h.set_year_count(16);
    f.write(reinterpret_cast<const char *>(h.bytes.data()), kRateRecordSize);
    for (int y = 1980; y <= 1995; ++y)
        for (int k = 1; k <= 6; ++k) {
            RateYearRecord r;
            r.table_issue_year = static_cast<std::int16_t>(y);
            r.table_period_month = static_cast<std::int16_t>(k);
            for (int m = 0; m < 12; ++m)
                r.table_values[static_cast<std::size_t>(m)] =
                    static_cast<float>(25.0 + (1995 - y) + (m + 1) / 100.0 + (k - 1) / 10.0);
            auto b = encode_rate_record(r);
            f.write(reinterpret_cast<const char *>(b.data()), kRateRecordSize);
        }
}

inline BondRecord record(std::string serial, int denom, int month, int year, float sell_price = 0)
{
    BondRecord r;
    r.serial_number = std::move(serial);
    r.denomination = static_cast<std::int16_t>(denom);
    r.issue_month = static_cast<std::int16_t>(month);
    r.issue_year = static_cast<std::int16_t>(year);
    if (sell_price > 0) {
        r.sell_month = 1;
        r.sell_year = 1995;
        r.sell_price = sell_price;
    }
    return r;
}

inline void write_bonds(const std::filesystem::path &path, const std::vector<BondRecord> &records)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    for (const BondRecord &r : records) {
        auto b = encode_bond_record(r);
        f.write(reinterpret_cast<const char *>(b.data()), kBondRecordSize);
    }
}

// The program on a fresh directory with the table loaded and today 15 June 2025, so the
// issue years offered run to 2026.
struct ExchangeDir {
    ExchangeDir()
    {
        write_exchange_rate_table(dir.path());
        p = std::make_unique<Program>(dir.path());
        p->set_today(Date{2025, 6, 15});
        if (!p->open_rate_table())
            throw std::runtime_error("cannot open the test table");
    }
    // Opens (creating) a bond file holding the records.
    void open(const std::string &name, const std::vector<BondRecord> &records = {})
    {
        write_bonds(dir / name, records);
        auto st = p->open_bond_file(name);
        if (!st)
            throw std::runtime_error(st.message());
    }
    Bytes file_bytes(const std::string &name) const { return read_bytes(dir / name); }

    TempDir dir{"eevault-exchange-"};
    std::unique_ptr<Program> p;
};

} // namespace ee::test

#pragma once

// A program directory in a temporary folder for the exchange tests: the small redemption
// table of the window tests, bond files, and the program state on them.

#include "core/program.h"
#include "exchange/import_run.h"
#include "tests/support/builders.h"
#include "tests/support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace ee::test {

// A record for the exchange tests; with a price, sold in January 1995.
inline BondRecord record(std::string serial, int denom, int month, int year, float sell_price = 0)
{
    BondRecord r = bond_record(std::move(serial), denom, month, year);
    return sell_price > 0 ? sold(std::move(r), 1, 1995, sell_price, 0) : r;
}

// The program on a fresh directory with the table loaded and today 15 June 2025, so the
// issue years offered run to 2026.
struct ExchangeDir {
    ExchangeDir()
    {
        write_rate_table(dir.path());
        p = std::make_unique<Program>(dir.path());
        p->set_today(Date{2025, 6, 15});
        if (!p->open_rate_table())
            throw std::runtime_error("cannot open the test table");
    }
    // Opens (creating) a bond file holding the records.
    void open(const std::string &name, const std::vector<BondRecord> &records = {})
    {
        write_bond_file(dir / name, records);
        auto st = p->open_bond_file(name);
        if (!st)
            throw std::runtime_error(st.message());
    }
    Bytes file_bytes(const std::string &name) const { return read_bytes(dir / name); }

    TempDir dir{"eevault-exchange-"};
    std::unique_ptr<Program> p;
};

// What a Non-Stop import of a text into the open bond file did: every record told, the counts,
// the finishing message and the bonds of the list afterwards.
struct Imported {
    std::vector<exchange::RecordEvent> events;
    int added = 0;
    int rejected = 0;
    int skipped = 0;
    std::string message;
    std::vector<Bond> bonds;
};
inline Imported import_text(Program &p, const std::string &text, exchange::InputKind kind,
                            exchange::DateOrder order = exchange::DateOrder::Auto)
{
    exchange::ImportRun run(p);
    run.set_date_order(order);
    Imported out;
    EXPECT_TRUE(run.open_text(text, kind));
    run.on_record = [&](const exchange::RecordEvent &e) { out.events.push_back(e); };
    run.nonstop_mode = true;
    EXPECT_EQ(run.run(), exchange::ImportRun::Stop::Finished);
    out.added = run.records_added;
    out.rejected = run.records_rejected;
    out.skipped = run.records_skipped;
    out.message = run.message();
    for (int i = 0; i < p.bonds.size(); ++i)
        out.bonds.push_back(p.bonds[i]);
    return out;
}

} // namespace ee::test

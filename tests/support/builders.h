#pragma once

// Fixtures the suites fill their program directories and states with: bond records and
// bond files, list elements, redemption tables, settings and owners. They are built with
// the program's own encoders; a test of an encoder spells its bytes out with ByteWriter
// (bytes.h) instead.

#include "core/bond_file.h"
#include "core/money.h"
#include "core/owners.h"
#include "core/rate_table.h"
#include "core/settings.h"
#include "tests/support/bytes.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ee::test {

// An unsold, live bond record: flag 'N', reserved bytes blank.
BondRecord bond_record(std::string serial, int denom, int issue_month, int issue_year,
                       std::string owner = "00");
// The record cashed in (month, year) for price, with that interest.
BondRecord sold(BondRecord r, int month, int year, float price, float interest);
// The record cashed for price, its interest the price less the purchase price.
BondRecord sold_for(BondRecord r, int month, int year, Cents price);
BondRecord flagged(BondRecord r, char flag);

// The records one after another, numbered from 1.
Bytes bond_file_bytes(const std::vector<BondRecord> &records);
void write_bond_file(const std::filesystem::path &file, const std::vector<BondRecord> &records);
// Record n of a bond file as it is on disk, or nothing when the file is shorter.
std::optional<BondRecord> record_at(const std::filesystem::path &file, int record_no);

// An element of the bond list, serial blank-padded to 15 characters as a load gives it.
Bond make_bond(std::string serial, int denom, int issue_month, int issue_year, std::string owner = "00");
Bond sold(Bond b, int month, int year, float price, float interest);
// The largest bond list of the benchmarks: kMaxBondRecords unsold bonds with the
// denominations and issue months in turn, issue years 1980 to 1980 + issue_years - 1 in turn,
// and scattered serials of which a few recur, so that a sort has real work and equal keys.
std::vector<Bond> scattered_bonds(int issue_years);

// A redemption table: the header's period and year count, and six year records (period
// months 1 to 6 in order) for each issue year from first_year to last_year.
struct TableSpec {
    int start_year = 1995;
    int start_month = 5;
    int year_count = 16; // issue years 1980 .. 1980 + year_count - 1
    int first_year = 1980;
    int last_year = 1995;
    std::uint8_t header_fill = 0; // the header's bytes the program does not use
    // When set, byte i of the header before the period and year count are written, in place
    // of header_fill: a pattern shows that a rewrite leaves the unused bytes alone.
    std::function<std::uint8_t(std::size_t i)> header_byte;
    // The value of a $50 bond of (issue_year, issue_month) in month k (0 to 5) of the period.
    std::function<float(int issue_year, int issue_month, int k)> value;
};
// The table file: the header, then six records for each issue year from first_year to
// last_year with the values of `value`, and, as every table the program writes holds six
// records for each year its header counts, six of no value for each other year of the count
// (those before first_year first, those after last_year last).
Bytes rate_file_bytes(const TableSpec &t);
// The issue years of the records rate_file_bytes writes.
int table_spec_first_record_year(const TableSpec &t);
int table_spec_last_record_year(const TableSpec &t);
void write_rate_file(const std::filesystem::path &file, const TableSpec &t);
// The same values in memory, as loading the file would give them.
RateTable rate_table_of(const TableSpec &t);
// The benchmarks' table: 16 issue years from 1980, the last 1995, every value different:
// 25.00 in the first cell and a cent more in each cell after it, row by row.
RateTable cent_step_table();
// The table of a program directory for the window and exchange tests: issue years 1980 to
// 1995, the period from (start_year, start_month), the header's unused bytes blank, and the
// $50 value of issue month m of year y in period month k 25 + (1995 - y) + m / 100 + k / 10.
void write_rate_table(const std::filesystem::path &dir, int start_year = 1995, int start_month = 5);

// The settings file holding s, written afresh (not through save_settings).
void write_settings_file(const std::filesystem::path &file, const Settings &s);

Owner make_owner(std::string name, std::string ssn, std::string address, std::string city, std::string state,
                 std::string zip, std::string kind, std::string second, std::string second_ssn);
// An owner with only a name.
Owner owner_named(std::string name);
// The owners in file order, with the spare entry after them.
OwnerTable owner_table(std::vector<Owner> owners);
// The owner file holding these owners, written afresh (not through save_owner_file).
void write_owner_file(const std::filesystem::path &file, const std::vector<Owner> &owners);

} // namespace ee::test

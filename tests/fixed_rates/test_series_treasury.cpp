// Series I, Series E and savings notes against the Treasury's published values: the Series I
// rates follow from the value files (the test works them out from the values alone), the
// accrual rules with the shipped rates give every published Series I value to the cent, and
// every Series E bond and savings note keeps its value from its final maturity on, thirty
// years after issue, forty for a Series E bond issued before December 1965.

#include "core/accrual_value.h"
#include "core/file_io.h"
#include "core/fixed_rates.h"
#include "core/i_accrual.h"
#include "core/program.h"
#include "core/series.h"
#include "core/valuation.h"
#include "tables/treasury_import.h"

#include "tests/support/temp_dir.h"
#include "tests/support/treasury_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace ee {
namespace {

namespace fs = std::filesystem;

int month_index(YearMonth m)
{
    return m.year * 12 + m.month - 1;
}

YearMonth month_of_index(int i)
{
    return YearMonth{i / 12, i % 12 + 1};
}

// Every value the files publish for one series, by issue month and months after issue:
// the value of $25 in cents, 0 for NO PAY.
using Published = std::map<int, std::map<int, Cents>>;

struct TreasuryValues {
    std::array<Published, kAllSeries.size()> of;
    int files = 0;
    std::string error;

    const Published &operator[](Series s) const { return of[static_cast<std::size_t>(s)]; }
};

// The values of every file, read through the import of every series.
const TreasuryValues &treasury_values()
{
    static const TreasuryValues all = [] {
        TreasuryValues out;
        const std::vector<fs::path> files = test::treasury_value_files(EEVAULT_TREASURY_DIR);
        for (const fs::path &f : files) {
            auto text = read_whole_file(f);
            auto t = text ? parse_treasury_file(*text) : Result<ImportedTables>(text.status());
            if (!t) {
                out.error = f.string() + ": " + t.message();
                return out;
            }
            ++out.files;
            for (Series s : {Series::I, Series::E, Series::SN}) {
                if (!(*t)[s])
                    continue;
                const ImportedTable &table = *(*t)[s];
                const Period period = Period::starting(table.start_year, table.start_month);
                for (int y = table.table.first_year; y <= table.last_issue_year(); ++y) {
                    for (int m = 1; m <= 12; ++m) {
                        if (!issued_in(s, {y, m}))
                            continue;
                        for (int k = 0; k < table.months_found; ++k) {
                            const int age = months_between({y, m}, period.month_at(k));
                            if (age < 0)
                                continue;
                            // The import doubles the $25 value to the $50 one.
                            const Cents v =
                                cents_of(table.table.rate_table(y - table.table.first_year, k * 12 + m - 1)) /
                                2;
                            auto [it, fresh] =
                                out.of[static_cast<std::size_t>(s)][month_index({y, m})].emplace(age, v);
                            if (!fresh && it->second != v)
                                out.error = "two files disagree on a value of " +
                                            std::string(series_name(s)) + " issued " + std::to_string(m) +
                                            "/" + std::to_string(y);
                        }
                    }
                }
            }
        }
        return out;
    }();
    return all;
}

#define NEED_TREASURY_FILES() EE_NEED_TREASURY_FILES(treasury_values())

// What the published values say $25 had accrued by each month after issue: a value under
// five years is the accrual of three months earlier.
std::map<int, Cents> accrued_of(const std::map<int, Cents> &published)
{
    std::map<int, Cents> a{{0, kSeriesIPrice25}};
    for (const auto &[age, v] : published)
        if (v > 0)
            a[age < kPenaltyBeforeMonths ? age - kPenaltyMonths : age] = v;
    return a;
}

// The composite rates (hundredths of a percent) that give value `v` j months into a
// half-year starting at `start`: the value grows with the rate, so they are a range, found
// by halving. An empty range has lo > hi.
struct Range {
    int lo = 0, hi = 0;
};
Range rates_giving(Cents start, int j, Cents v)
{
    const int top = composite_rate(kMaxRate, kMaxInflationRate);
    auto value = [&](int c) {
        return j == 6 ? half_year_step(start, c) : month_of_half_year(start, c, j, monthly_factor(c, j));
    };
    auto first_with = [&](auto pred) {
        int lo = 0, hi = top + 1;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            pred(value(mid)) ? hi = mid : lo = mid + 1;
        }
        return lo;
    };
    return Range{first_with([&](Cents x) { return x >= v; }), first_with([&](Cents x) { return x > v; }) - 1};
}

// The rates the files give, each as the set of values that reproduce every published value:
// a Series I fixed rate per issue period, an inflation rate per announcement.
using RateSet = std::vector<int>; // ascending
struct DerivedRates {
    std::map<IssuePeriod, RateSet> fixed;
    std::map<IssuePeriod, RateSet> inflation;
};

DerivedRates derive_series_i_rates()
{
    // The composite rates each (issue period, announcement) pair can have had: every
    // half-year of every bond whose start and some later month are known narrows them.
    std::map<std::pair<IssuePeriod, IssuePeriod>, Range> pairs;
    for (const auto &[issue, published] : treasury_values()[Series::I]) {
        const std::map<int, Cents> a = accrued_of(published);
        const YearMonth issued = month_of_index(issue);
        for (int n = 0; n < kFinalHalfYear; ++n) {
            auto start = a.find(6 * n);
            if (start == a.end())
                continue;
            Range r{0, composite_rate(kMaxRate, kMaxInflationRate)};
            bool narrowed = false;
            for (int j = 1; j <= 6; ++j) {
                auto v = a.find(6 * n + j);
                if (v == a.end())
                    continue;
                const Range one = rates_giving(start->second, j, v->second);
                r = Range{std::max(r.lo, one.lo), std::min(r.hi, one.hi)};
                narrowed = true;
            }
            if (!narrowed)
                continue;
            const auto key = std::make_pair(*series_i_period_of(issued.month, issued.year),
                                            *inflation_period_of(months_after(issued, 6 * n)));
            auto [it, fresh] = pairs.emplace(key, r);
            if (!fresh)
                it->second = Range{std::max(it->second.lo, r.lo), std::min(it->second.hi, r.hi)};
        }
    }

    // Then the rates: every fixed rate and inflation rate that, with some rate of the other
    // kind still possible, gives each pair a composite rate in its range, until none goes.
    DerivedRates d;
    for (const auto &[key, r] : pairs) {
        EXPECT_LE(r.lo, r.hi) << "no composite rate gives the values of one half-year";
        auto &f = d.fixed[key.first];
        if (f.empty())
            for (int rate = 0; rate <= kMaxRate; ++rate)
                f.push_back(rate);
        auto &i = d.inflation[key.second];
        if (i.empty())
            for (int rate = -kMaxInflationRate; rate <= kMaxInflationRate; ++rate)
                i.push_back(rate);
    }
    // For a fixed rate the composite grows with the inflation rate, and the other way round,
    // so whether some rate of a set fits is one look into the set at the first that could.
    auto some_inflation_fits = [](int fixed, const RateSet &inflation, Range r) {
        auto it = std::partition_point(inflation.begin(), inflation.end(),
                                       [&](int i) { return composite_rate(fixed, i) < r.lo; });
        return it != inflation.end() && composite_rate(fixed, *it) <= r.hi;
    };
    auto some_fixed_fits = [](int inflation, const RateSet &fixed, Range r) {
        auto it = std::partition_point(fixed.begin(), fixed.end(),
                                       [&](int f) { return composite_rate(f, inflation) < r.lo; });
        return it != fixed.end() && composite_rate(*it, inflation) <= r.hi;
    };
    for (bool changed = true; changed;) {
        changed = false;
        for (const auto &[key, range] : pairs) {
            const Range &r = range; // a variable of its own, which the checks below capture
            auto &f = d.fixed[key.first];
            auto &i = d.inflation[key.second];
            changed |= std::erase_if(f, [&](int x) { return !some_inflation_fits(x, i, r); }) > 0;
            changed |= std::erase_if(i, [&](int x) { return !some_fixed_fits(x, f, r); }) > 0;
        }
    }
    return d;
}

std::string rates_text(const std::map<IssuePeriod, RateSet> &rates, RateKind kind)
{
    std::vector<FixedRate> lines;
    for (const auto &[period, set] : rates)
        if (!set.empty())
            lines.push_back({period, set.front(), {}, RateOrigin::Shipped, 0, kind});
    return format_fixed_rates(lines);
}

bool holds(const RateSet &set, int rate)
{
    return std::binary_search(set.begin(), set.end(), rate);
}

TEST(SeriesIRatesFromTreasury, ShippedRatesAreTheDerivedOnes)
{
    NEED_TREASURY_FILES();
    const DerivedRates d = derive_series_i_rates();
    const FixedRates &shipped = shipped_fixed_rates();

    // A fixed rate is a whole tenth of a percent: where the files leave several in
    // hundredths (the recent periods, seen a short while), the one tenth among them.
    std::map<IssuePeriod, RateSet> fixed;
    for (const auto &[period, set] : d.fixed) {
        RateSet tenths;
        std::copy_if(set.begin(), set.end(), std::back_inserter(tenths), [](int r) { return r % 10 == 0; });
        EXPECT_EQ(tenths.size(), 1u) << "I " << period_text(period) << ": " << set.size()
                                     << " rates in hundredths fit";
        fixed[period] = tenths;
    }
    // An issue period whose bonds the files show too briefly for a half-year to tell its
    // composite rate (November 2019: one value, after three quarters of a year) gets the
    // fixed rates that give all its values with the inflation rates found.
    std::map<IssuePeriod, std::vector<std::pair<YearMonth, const std::map<int, Cents> *>>> unseen;
    for (const auto &[issue, values] : treasury_values()[Series::I]) {
        const YearMonth issued = month_of_index(issue);
        const IssuePeriod p = *series_i_period_of(issued.month, issued.year);
        const bool payable =
            std::any_of(values.begin(), values.end(), [](const auto &v) { return v.second > 0; });
        if (payable && !d.fixed.contains(p))
            unseen[p].push_back({issued, &values});
    }
    for (const auto &[period, bonds] : unseen) {
        RateSet tenths;
        for (int rate = 0; rate <= kMaxRate; rate += 10) {
            FixedRates trial = shipped;
            trial.set({period, rate, {}, RateOrigin::Shipped, 0, RateKind::SeriesI});
            const bool all = std::all_of(bonds.begin(), bonds.end(), [&](const auto &b) {
                const ISchedule *s = trial.series_i_schedule(b.first);
                return std::all_of(b.second->begin(), b.second->end(), [&](const auto &v) {
                    return v.second == 0 || s->value_25(v.first) == v.second;
                });
            });
            if (all)
                tenths.push_back(rate);
        }
        EXPECT_EQ(tenths.size(), 1u) << "I " << period_text(period) << ": " << tenths.size() << " rates fit";
        fixed[period] = tenths;
    }
    EXPECT_EQ(rates_text(fixed, RateKind::SeriesI), format_fixed_rates(shipped.series_i()))
        << "put these lines in core/fixed_rates_shipped.cpp";

    // An inflation rate the files fix to one value is that value; the few they only bound
    // ship as announced, which must lie in the bounds.
    const std::set<IssuePeriod> bounded{{1998, 9}, {1998, 11}, {2001, 5}, {2009, 5}};
    std::map<IssuePeriod, RateSet> inflation;
    for (const auto &[period, set] : d.inflation) {
        const FixedRate *r = shipped.find(period, RateKind::Inflation);
        ASSERT_NE(r, nullptr) << "CPI " << period_text(period) << " is not shipped";
        EXPECT_TRUE(holds(set, r->rate))
            << "CPI " << period_text(period) << " " << format_signed_rate(r->rate)
            << " does not give the values; " << set.size() << " rates do, from "
            << format_signed_rate(set.empty() ? 0 : set.front());
        EXPECT_EQ(set.size() > 1, bounded.contains(period))
            << "CPI " << period_text(period) << ": " << set.size() << " rates fit";
        inflation[period] = {set.size() == 1 ? set.front() : r->rate};
    }
    EXPECT_EQ(rates_text(inflation, RateKind::Inflation), format_fixed_rates(shipped.inflation()))
        << "put these lines in core/fixed_rates_shipped.cpp";
}

TEST(SeriesIRatesFromTreasury, EveryPublishedValueIsReproduced)
{
    NEED_TREASURY_FILES();
    int published = 0, not_payable = 0;
    for (const auto &[issue, values] : treasury_values()[Series::I]) {
        const YearMonth issued = month_of_index(issue);
        const ISchedule *s = shipped_fixed_rates().series_i_schedule(issued);
        for (const auto &[age, v] : values) {
            if (s == nullptr) {
                // Issued after the last fixed rate the files give: not yet payable in any of them.
                EXPECT_EQ(v, 0) << issued.month << "/" << issued.year;
                ++not_payable;
                continue;
            }
            const std::optional<Cents> got = s->value_25(age);
            if (v > 0) {
                ++published;
                EXPECT_EQ(got, v) << "issued " << issued.month << "/" << issued.year << ", " << age
                                  << " months after";
            } else {
                // NO PAY: the months after issue it cannot be cashed in, six or twelve.
                ++not_payable;
                EXPECT_LT(age, minimum_holding_months(issued.month, issued.year))
                    << issued.month << "/" << issued.year;
                EXPECT_EQ(got, std::nullopt);
            }
        }
    }
    EXPECT_EQ(published, 32286);
    EXPECT_EQ(not_payable, 2691);
}

// Every Series E bond and savings note keeps its value from its final maturity on, and the
// last rise the files show is at its final maturity: in the stretch between the last month
// seen before it and the first seen at or after it.
TEST(SeriesEAndNotesFromTreasury, ValuesStopAtFinalMaturity)
{
    NEED_TREASURY_FILES();
    for (Series s : {Series::E, Series::SN}) {
        int stops_seen = 0;
        for (const auto &[issue, values] : treasury_values()[s]) {
            const YearMonth issued = month_of_index(issue);
            const int final_age = interest_months(s, issued);
            std::optional<Cents> final_value;
            std::optional<std::pair<int, int>> last_rise; // between these ages
            int previous_age = -1;
            Cents previous = 0;
            for (const auto &[age, v] : values) {
                ASSERT_GT(v, 0) << series_name(s) << " issued " << issued.month << "/" << issued.year;
                if (age >= final_age) {
                    if (!final_value)
                        final_value = v;
                    EXPECT_EQ(v, *final_value) << series_name(s) << " issued " << issued.month << "/"
                                               << issued.year << " rises " << age << " months after";
                }
                if (previous_age >= 0 && v != previous)
                    last_rise = {previous_age, age};
                previous_age = age;
                previous = v;
            }
            if (last_rise && last_rise->first < final_age && last_rise->second >= final_age)
                ++stops_seen;
            else
                EXPECT_FALSE(last_rise) << series_name(s) << " issued " << issued.month << "/" << issued.year
                                        << " last rose between " << last_rise->first << " and "
                                        << last_rise->second << " months after issue";
        }
        EXPECT_GT(stops_seen, 0) << series_name(s);
    }
}

// Every published value of the three series through the program: each value file imported
// into a program directory as `table import` imports it, its tables loaded as the program
// loads them at start-up, and each bond valued by the valuation the reports use, for the
// smallest face value of its series ($50 of Series I, $10 of Series E, $25 of a savings note).
TEST(SeriesTablesFromTreasury, EveryPublishedValueThroughTheValuation)
{
    NEED_TREASURY_FILES();
    std::array<int, kAllSeries.size()> checked{};
    for (const fs::path &file : test::treasury_value_files(EEVAULT_TREASURY_DIR)) {
        test::TempDir dir("eevault-series-");
        ImportedTables imported;
        ASSERT_TRUE(import_treasury_file(file, dir.path(), &imported)) << file;
        Program p(dir.path());
        ASSERT_TRUE(p.open_rate_table()) << file;
        ASSERT_TRUE(p.load_series_tables()) << file;
        const Valuer valuer(value_tables(p));
        for (Series s : {Series::I, Series::E, Series::SN}) {
            if (!imported[s])
                continue;
            const Period &period = p.series_tables[static_cast<std::size_t>(s)].period;
            const int denom = series_facts(s).denominations.front();
            for (const auto &[issue, values] : treasury_values()[s]) {
                const YearMonth issued = month_of_index(issue);
                Bond b;
                b.serial = "T";
                b.series = s;
                b.denom = denom;
                b.issue_month = issued.month;
                b.issue_year = issued.year;
                for (int k = 0; k < imported[s]->months_found; ++k) {
                    const YearMonth month = period.month_at(k);
                    auto published = values.find(months_between(issued, month));
                    if (published == values.end())
                        continue;
                    const BondValue v = valuer.value({b, month, ValueBasis::Report});
                    // $10 of a $25 value is rounded half up to the cent.
                    const Cents expected = (published->second * denom * 2 + 25) / 50;
                    EXPECT_EQ(v.has_value() ? v.value : 0, expected)
                        << file.filename() << ": " << series_name(s) << " issued " << issued.month << "/"
                        << issued.year << " in " << month.month << "/" << month.year;
                    ++checked[static_cast<std::size_t>(s)];
                }
            }
        }
    }
    EXPECT_EQ(checked[static_cast<std::size_t>(Series::I)], 32286 + 2691);
    EXPECT_GT(checked[static_cast<std::size_t>(Series::E)], 100000);
    EXPECT_GT(checked[static_cast<std::size_t>(Series::SN)], 10000);
}

// With the newest file's tables, every Series E bond and savings note is worth its final
// value in any later month, and earns nothing more.
TEST(SeriesTablesFromTreasury, StoppedBondsKeepTheirFinalValue)
{
    NEED_TREASURY_FILES();
    const std::vector<fs::path> files = test::treasury_value_files(EEVAULT_TREASURY_DIR);
    test::TempDir dir("eevault-series-");
    ASSERT_TRUE(import_treasury_file(files.back(), dir.path()));
    Program p(dir.path());
    ASSERT_TRUE(p.open_rate_table());
    ASSERT_TRUE(p.load_series_tables());
    const Valuer valuer(value_tables(p));
    const YearMonth last = p.series_tables[static_cast<std::size_t>(Series::E)].period.month_at(5);
    for (Series s : {Series::E, Series::SN}) {
        for (const auto &[issue, values] : treasury_values()[s]) {
            const YearMonth issued = month_of_index(issue);
            auto final_value = values.find(months_between(issued, last));
            ASSERT_NE(final_value, values.end());
            Bond b;
            b.series = s;
            b.denom = 100;
            b.issue_month = issued.month;
            b.issue_year = issued.year;
            const BondValue v = valuer.value({b, {2027, 1}, ValueBasis::TableOrRate});
            EXPECT_EQ(v.value, final_value->second * 4)
                << series_name(s) << " " << issued.month << "/" << issued.year;
            EXPECT_TRUE(v.stopped_earning);
            EXPECT_EQ(valuer.next_accrual(b, {2027, 1}).how, NextAccrual::Stopped);
        }
    }
}

} // namespace
} // namespace ee

// The fixed rates and the accrual rules against the Treasury's published values: every value
// the value files give for a bond issued from May 2005 must come out of the rules to the cent,
// and the shipped rates must be the ones the files give.

#include "core/accrual_value.h"
#include "core/file_io.h"
#include "core/fixed_rates.h"
#include "tables/treasury_import.h"

#include "tests/support/treasury_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace ee {
namespace {

namespace fs = std::filesystem;

// What the files publish for one issue month: the value of $25 in each redemption month.
struct Published {
    YearMonth issue;
    YearMonth redemption;
    Cents value_25 = 0; // 0: no value published (not yet payable)
    int months() const { return months_between(issue, redemption); }
};

struct TreasuryValues {
    std::vector<Published> values;
    int files = 0;
    std::string error;
};

// Every N value of the files for issue months from May 2005, read through the import.
const TreasuryValues &treasury_values()
{
    static const TreasuryValues all = [] {
        TreasuryValues out;
        const std::vector<fs::path> files = test::treasury_value_files(EEVAULT_TREASURY_DIR);
        std::map<std::pair<int, int>, Cents> seen; // (issue index, redemption index) -> value
        for (const fs::path &f : files) {
            auto text = read_whole_file(f);
            auto t = text ? parse_treasury_values(*text) : Result<ImportedTable>(text.status());
            if (!t) {
                out.error = f.string() + ": " + t.message();
                return out;
            }
            ++out.files;
            const Period period = Period::starting(t->start_year, t->start_month);
            for (int y = kFirstFixedRatePeriod.year; y <= t->last_issue_year(); ++y) {
                for (int m = 1; m <= 12; ++m) {
                    if (!fixed_rate_period_of(m, y))
                        continue;
                    for (int k = 0; k < t->months_found; ++k) {
                        Published p{{y, m}, period.month_at(k), 0};
                        if (p.months() < 0)
                            continue; // not yet issued in that month
                        // The import doubles the $25 value to the $50 bond's.
                        p.value_25 = cents_of(t->table.rate_table(y - kFirstIssueYear, k * 12 + m - 1)) / 2;
                        auto key = std::make_pair(y * 12 + m, p.redemption.year * 12 + p.redemption.month);
                        auto [it, fresh] = seen.emplace(key, p.value_25);
                        if (!fresh) {
                            if (it->second != p.value_25)
                                out.error = "two files disagree on the value of issue " + std::to_string(m) +
                                            "/" + std::to_string(y);
                            continue;
                        }
                        out.values.push_back(p);
                    }
                }
            }
        }
        return out;
    }();
    return all;
}

#define NEED_TREASURY_FILES() EE_NEED_TREASURY_FILES(treasury_values())

Bond bond_of(YearMonth issue)
{
    Bond b;
    b.serial = "T";
    b.denom = 50;
    b.issue_month = issue.month;
    b.issue_year = issue.year;
    return b;
}

// For each issue period, the rate (a multiple of 0.10 %) that reproduces all its values.
TEST(FixedRatesFromTreasury, ShippedRatesAreTheDerivedOnes)
{
    NEED_TREASURY_FILES();
    std::map<IssuePeriod, std::vector<const Published *>> by_period;
    for (const Published &p : treasury_values().values)
        if (p.value_25 > 0)
            by_period[*fixed_rate_period_of(p.issue.month, p.issue.year)].push_back(&p);

    std::vector<FixedRate> derived;
    for (const auto &[period, values] : by_period) {
        // Search in hundredths: for the short recent periods several rates fit, and the one
        // that is a whole tenth of a percent is the rate.
        std::vector<int> fitting;
        for (int rate = 0; rate <= kMaxRate; ++rate) {
            const AccrualSchedule s(rate);
            if (std::all_of(values.begin(), values.end(),
                            [&](const Published *p) { return s.value_25(p->months()) == p->value_25; }))
                fitting.push_back(rate);
        }
        std::vector<int> tenths;
        std::copy_if(fitting.begin(), fitting.end(), std::back_inserter(tenths),
                     [](int r) { return r % 10 == 0; });
        ASSERT_EQ(tenths.size(), 1u) << period_text(period) << ": " << fitting.size()
                                     << " rates in hundredths reproduce its " << values.size() << " values";
        derived.push_back({period, tenths.front(), {}, RateOrigin::Shipped, 0});
    }
    EXPECT_EQ(std::string(shipped_fixed_rates_text()), format_fixed_rates(derived))
        << "put these lines in core/fixed_rates_shipped.cpp";
}

TEST(FixedRatesFromTreasury, EveryPublishedValueIsReproduced)
{
    NEED_TREASURY_FILES();
    int published = 0, not_payable = 0;
    for (const Published &p : treasury_values().values) {
        const Bond b = bond_of(p.issue);
        const std::optional<Cents> v =
            fixed_rate_value(b, p.redemption.month, p.redemption.year, shipped_fixed_rates());
        if (p.value_25 > 0) {
            ++published;
            EXPECT_EQ(v, 2 * p.value_25) << "issued " << p.issue.month << "/" << p.issue.year << ", valued "
                                         << p.redemption.month << "/" << p.redemption.year;
        } else {
            // NO PAY: the first twelve months, where the rules give no value either.
            ++not_payable;
            EXPECT_LT(p.months(), kNotPayableMonths) << p.issue.month << "/" << p.issue.year;
            EXPECT_EQ(v, std::nullopt);
        }
    }
    EXPECT_EQ(published, 15399);
    EXPECT_GT(not_payable, 0);
}

} // namespace
} // namespace ee

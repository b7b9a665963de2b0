// The rates file eevault.rts as the program reads it: the lines it writes from the rates
// read back as the same rates, and every bond of each period can be valued from its rate.

#include "fuzz/fuzz_support.h"

#include "core/accrual_value.h"
#include "core/fixed_rates.h"
#include "core/money.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace ee;
    auto rates = parse_fixed_rates(std::string_view(reinterpret_cast<const char *>(data), size));
    if (!rates)
        return 0;
    auto again = parse_fixed_rates(format_fixed_rates(*rates));
    EE_FUZZ_CHECK(again.is_ok());
    EE_FUZZ_CHECK(again->size() == rates->size());
    for (std::size_t i = 0; i < rates->size(); ++i) {
        EE_FUZZ_CHECK((*again)[i].period == (*rates)[i].period);
        EE_FUZZ_CHECK((*again)[i].rate == (*rates)[i].rate);
        EE_FUZZ_CHECK((*again)[i].extension == (*rates)[i].extension);
        EE_FUZZ_CHECK((*again)[i].kind == (*rates)[i].kind);
    }

    FixedRates in_use = shipped_fixed_rates();
    for (const FixedRate &r : *rates)
        in_use.set(r);
    for (const FixedRate &r : *rates) {
        EE_FUZZ_CHECK(in_use.find(r.period, r.kind) != nullptr &&
                      in_use.find(r.period, r.kind)->rate == r.rate);
        if (r.kind != RateKind::SeriesEE) {
            // Every Series I bond of the period has a schedule that never falls, unless the
            // period lies beyond the years a schedule is kept for.
            const ISchedule *s = in_use.series_i_schedule({r.period.year, r.period.month});
            const bool kept = (r.period.year - kFirstSeriesIPeriod.year) * 12 + r.period.month -
                                  kFirstSeriesIPeriod.month <
                              12 * kSeriesIScheduleYears;
            EE_FUZZ_CHECK(r.kind == RateKind::Inflation || (s != nullptr) == kept);
            Cents last = 0;
            for (int m = 0; s != nullptr && m <= 12 * 31; ++m) {
                const std::optional<Cents> v = s->accrued_25(m);
                if (!v)
                    break;
                EE_FUZZ_CHECK(in_range(*v) && *v >= last);
                last = *v;
            }
            continue;
        }
        Bond b;
        b.issue_year = r.period.year;
        b.issue_month = r.period.month;
        b.denom = 10000;
        Cents last = 0;
        auto months = fixed_rate_months(b, YearMonth{b.issue_year, b.issue_month}, 12 * 31, in_use);
        EE_FUZZ_CHECK(months.has_value());
        for (Cents v : *months) {
            EE_FUZZ_CHECK(in_range(v) && v >= last);
            last = v;
        }
    }
    return 0;
}

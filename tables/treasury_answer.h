#pragma once

// The Treasury's web service for savings bond values (Fiscal Data, dataset "Savings Bond
// Value Files"): the addresses the update asks, and the reading of its answers. An answer
// is JSON, {"data": [...], "meta": {"total-count": N, "total-pages": P, ...}, "links": ...};
// each record of data holds, as strings, what one line of a value file holds: the period
// ("2026-12", its first month), the redemption year and month, the series ("N" for EE),
// the issue year and the value of $25 of face value for each issue month
// (issue_jan_amt .. issue_dec_amt: "12.52"; "0.00" while a bond cannot be cashed; "null"
// where none was issued). Every record is checked before any is used.

#include "core/rate_table.h"
#include "core/status.h"
#include "tables/treasury_import.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ee {

inline constexpr const char *kTreasuryEndpoint =
    "https://api.fiscaldata.treasury.gov/services/api/fiscal_service/v2/accounting/od/sb_value";
// Records asked for per page; the service allows up to 10000. A period's Series EE
// records (six months of some fifty issue years) fit in one.
inline constexpr int kTreasuryPageSize = 1000;
// Beyond these an answer is taken as damage: a table holds at most six months of
// kMaxRateYears issue years, of four series.
inline constexpr long kMaxTreasuryRecords = 4L * 6 * kMaxRateYears;
inline constexpr int kMaxTreasuryPages = 200;

// "2026-12": a period as the service names it. Parsing takes exactly that form.
std::string period_name(YearMonth first_month);
std::optional<YearMonth> parse_period_name(std::string_view text);

// Refuses an endpoint the program would not add its query to: not http(s)://, or holding a
// query, a fragment, blanks or control characters. endpoint_problem tells what is wrong
// after the address ("is not a web address starting with https://"), check_endpoint the
// whole sentence.
std::optional<std::string> endpoint_problem(std::string_view endpoint);
Status check_endpoint(std::string_view endpoint);

// The address of the newest period holding Series EE values (one record, its period only).
std::string newest_period_url(std::string_view endpoint);
// The address of page `page` (from 1) of the period's records, of every series.
std::string values_page_url(std::string_view endpoint, YearMonth period, int page);

// The period of the newest-period answer.
Result<YearMonth> parse_newest_period(std::string_view answer);

struct ValuesPage {
    std::vector<ValueLine> lines; // the records, checked, of every series
    int records = 0;              // records in the page
    long total_count = 0;         // meta: records of the whole answer
    int total_pages = 0;          // meta: pages of the whole answer
};

// Reads and checks one page of a period's records: every record of the period asked for,
// of a known series, with its years, month and twelve amounts in the service's form.
// `page` numbers the page in messages.
Result<ValuesPage> parse_values_page(std::string_view answer, YearMonth period, int page);

// Refuses lines that give one issue year of one redemption month of a series twice (pages
// that overlap).
Status check_no_repeats(const std::vector<ValueLine> &lines);

} // namespace ee

/*
 * Fetches one redemption period's values page by page and turns them into tables in memory. The
 * period is the one asked for or the one newest_treasury_period reports, and it is compared with
 * the held one before any page is requested. Page 1 sets the record and page counts that later
 * pages must repeat; once the total matches, the gathered lines are checked for repeats and built
 * into tables. The outcome, good or bad, travels back in a TreasuryUpdate, while the step and page
 * callbacks run on the calling thread.
 */
#include "tables/treasury_update.h"

#include "core/maturity.h"

#include <new>
#include <utility>

namespace ee {

namespace {

// Why a reply is not the values: the network's failure, or an HTTP status other than 2xx.
std::optional<std::string> reply_failure(const platform::NetworkReply &r, const std::string &endpoint)
{
    // Cancelled has no case here, so callers must test for it first; otherwise it would be judged
    // by its status.
    if (r.outcome == platform::NetworkReply::Outcome::Failed)
        return r.error;
    const int s = r.status;
    if (s >= 200 && s < 300)
        return std::nullopt;
    const std::string status = "status " + std::to_string(s);
    // Single codes are tested before ranges. A code that no test names, such as 400, reaches the
    // last sentence.
    if (s == 404 || s == 410)
        return "The Treasury's service is not at " + endpoint + " (" + status +
               ", not found): the address may have changed.";
    if (s == 429)
        return "The Treasury's service is busy with too many requests (" + status +
               "); try again in a few minutes.";
    if (s == 401 || s == 403)
        return "The Treasury's service refused the request (" + status + ", not allowed).";
    if (s >= 500)
        return "The Treasury's service has a problem just now (" + status + "); try again later.";
    if (s >= 300 && s < 400)
        return "The Treasury's service sent the request elsewhere (" + status +
               "); the program fetches only from the address it was given.";
    return "The Treasury's service answered with " + status + " instead of the values.";
}

// Holds references to the caller's objects, so it must not outlive the fetch_treasury_values call
// that makes it.
struct Fetch {
    platform::Network &network;
    const platform::NetworkLimits &limits;
    const UpdateProgress &progress;

    // An empty keep_going means nobody can cancel, so the fetch goes on.
    bool going() const { return !progress.keep_going || progress.keep_going(); }
    void step(const std::string &line) const
    {
        if (progress.step)
            progress.step(line);
    }
    platform::NetworkReply get(const std::string &url) const
    {
        // Handing going() to the network lets a cancel take effect within a page, not just between
        // pages; the number passed in is not used.
        return network.get(url, limits, [this](std::int64_t) { return going(); });
    }
};

// Leaves tables, period and counts at their defaults; a caller that has a period to report sets it
// afterwards.
TreasuryUpdate ended(TreasuryUpdate::End end, std::string message = {})
{
    TreasuryUpdate u;
    u.end = end;
    u.message = std::move(message);
    return u;
}

TreasuryUpdate failed(std::string message)
{
    return ended(TreasuryUpdate::End::Failed, std::move(message));
}

TreasuryUpdate cancelled()
{
    return ended(TreasuryUpdate::End::Cancelled, "Cancelled; nothing was changed.");
}

} // namespace

std::string period_months_text(YearMonth first_month)
{
    // Index 5 is the sixth month and may fall in the next year.
    const Period p = Period::starting(first_month.year, first_month.month);
    return month_year_text(p.month_at(0)) + " - " + month_year_text(p.month_at(5));
}

std::string tables_text(const ImportedTables &t)
{
    // ee() dereferences its optional unchecked, so t must hold a Series EE table.
    std::string s = "Series EE issue years " + std::to_string(t.ee().table.first_year) + " to " +
                    std::to_string(t.ee().last_issue_year());
    std::vector<std::string> others;
    for (Series series : {Series::I, Series::E, Series::SN})
        if (t[series])
            others.emplace_back(series == Series::SN ? "savings notes" : series_facts(series).title);
    // Two others give "; also A and B", three give "; also A, B and C", and none adds nothing.
    for (std::size_t i = 0; i < others.size(); ++i)
        s += (i == 0 ? "; also " : i + 1 == others.size() ? " and " : ", ") + others[i];
    return s;
}

std::string updated_line(const ImportedTable &t)
{
    return "Updated to " + period_months_text({t.start_year, t.start_month}) + " from the Treasury";
}

Result<YearMonth> newest_treasury_period(platform::Network &network, const std::string &endpoint,
                                         const platform::NetworkLimits &limits,
                                         const std::function<bool()> &keep_going)
{
    if (Status st = check_endpoint(endpoint); !st)
        return st;
    const platform::NetworkReply r = network.get(newest_period_url(endpoint), limits,
                                                 [&](std::int64_t) { return !keep_going || keep_going(); });
    // To the caller this is an ordinary failure; fetch_treasury_values tells a cancel apart by
    // asking keep_going again.
    if (r.outcome == platform::NetworkReply::Outcome::Cancelled)
        return Status::fail("Cancelled.");
    if (auto why = reply_failure(r, endpoint))
        return Status::fail(*why);
    return parse_newest_period(r.body);
}

TreasuryUpdate fetch_treasury_values(platform::Network &network, const TreasuryRequest &request,
                                     const UpdateProgress &progress)
{
    const Fetch fetch{network, request.limits, progress};
    // Checked here as well because a request that names its period never passes through
    // newest_treasury_period.
    if (Status st = check_endpoint(request.endpoint); !st)
        return failed(st.message());

    YearMonth period{};
    if (request.period) {
        period = *request.period;
        // Only an older period is refused. One equal to the held period is fetched again, unlike
        // on the newest path below, which ends as Current.
        if (request.held && period < *request.held)
            return failed("The period asked for, " + period_months_text(period) +
                          ", is older than the table's, " + period_months_text(*request.held) +
                          "; the table is kept as it is.");
    } else {
        fetch.step("Asking the Treasury for its newest values...");
        auto newest = newest_treasury_period(network, request.endpoint, request.limits,
                                             [&fetch] { return fetch.going(); });
        // The failed result does not say whether it was a cancel, so keep_going is asked once
        // more; it must stay false after it has said stop.
        if (!newest)
            return fetch.going() ? failed(newest.message()) : cancelled();
        period = *newest;
        fetch.step("The newest values are for " + period_months_text(period) + ".");
        if (request.held && period < *request.held)
            return failed("The Treasury's newest values, " + period_months_text(period) +
                          ", are older than the table's, " + period_months_text(*request.held) +
                          "; the table is kept as it is.");
        if (request.held && period == *request.held) {
            TreasuryUpdate u =
                ended(TreasuryUpdate::End::Current, "The table already holds the Treasury's newest values, " +
                                                        period_months_text(period) + ".");
            u.period = period;
            return u;
        }
    }

    TreasuryUpdate u;
    u.period = period;
    std::vector<ValueLine> lines;
    // The loop starts with a bound of one page, and page 1 then raises it: a total of 3 makes the
    // loop go on to pages 2 and 3.
    long announced = 0;
    int pages = 1;
    try {
        for (int page = 1; page <= pages; ++page) {
            if (!fetch.going())
                return cancelled();
            fetch.step(page == 1 ? "Fetching the values of " + period_months_text(period) + "..."
                                 : "Fetching page " + std::to_string(page) + " of " + std::to_string(pages) +
                                       "...");
            const platform::NetworkReply r = fetch.get(values_page_url(request.endpoint, period, page));
            if (r.outcome == platform::NetworkReply::Outcome::Cancelled)
                return cancelled();
            if (auto why = reply_failure(r, request.endpoint))
                return failed(*why);
            auto got = parse_values_page(r.body, period, page);
            if (!got)
                return failed(got.message());
            if (page == 1) {
                announced = got->total_count;
                pages = got->total_pages;
                // Tested before the page count, so an answer with no records gets this message
                // even when it also announces no pages.
                if (announced == 0)
                    return failed("The Treasury has no Series EE values for " + period_months_text(period) +
                                  " (period " + period_name(period) + ").");
                if (pages < 1)
                    return failed("The Treasury's answer announces " + std::to_string(announced) +
                                  " records on no page.");
            } else if (got->total_count != announced || got->total_pages != pages) {
                // Pages taken from two different answers could miss or repeat records even when
                // their sum fits.
                return failed("The Treasury's answer changed while it was fetched (page " +
                              std::to_string(page) + " announces " + std::to_string(got->total_count) +
                              " records on " + std::to_string(got->total_pages) +
                              " pages, page 1 announced " + std::to_string(announced) + " on " +
                              std::to_string(pages) + "). Try again.");
            }
            // Ends at once instead of requesting the remaining pages of an answer that can no
            // longer be whole.
            if (got->records == 0)
                return failed("Page " + std::to_string(page) + " of " + std::to_string(pages) +
                              " of the Treasury's answer came back empty, so the values are incomplete.");
            u.records += got->records;
            u.pages = page;
            if (progress.pages)
                progress.pages(page, pages);
            // With 250 announced and three pages of 100, the sum of 300 leaves the loop here, and
            // the test after it reports the mismatch.
            if (u.records > announced)
                break; // told below
            lines.insert(lines.end(), got->lines.begin(), got->lines.end());
        }
        if (u.records != announced)
            return failed(
                "The Treasury's answer is incomplete: its " +
                (u.pages == 1 ? std::string("1 page holds ") : std::to_string(u.pages) + " pages hold ") +
                std::to_string(u.records) + " records, and it announced " + std::to_string(announced) + ".");
        // Runs over the lines of all pages together, since a repeat may span two pages and the
        // record count alone would not reveal it.
        if (Status st = check_no_repeats(lines); !st)
            return failed(st.message());
        auto tables = tables_from_lines(lines, period, "The Treasury's answer");
        if (!tables)
            return failed(tables.message());
        // The tables enter u only after every check has passed; the refusals above return a fresh
        // result without them.
        u.tables = std::move(*tables);
    } catch (const std::bad_alloc &) {
        // Covers gathering the pages as well as building the tables, both of which grow with the
        // size of the answer.
        return failed("There is not enough memory to read the Treasury's answer.");
    }
    fetch.step("Checked " + std::to_string(u.records) + " records: " + tables_text(u.tables) + ".");
    // end starts out as Failed, so success has to be set explicitly, here as the last step.
    u.end = TreasuryUpdate::End::Fetched;
    return u;
}

} // namespace ee

#pragma once

// The Treasury's savings bond values service as the tests play it: records in the service's
// JSON shape, made from a value file's lines or from the test's own, and a loopback server
// that answers the update's questions (the newest period, the pages of a period's Series EE
// records) the way the service does, in pages of at most page_size records. A test can put
// a misbehaving answer in place of any page.

#include "tests/support/loopback_http.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ee::test {

// One record of the service, every field a string as the service writes them.
struct ApiRecord {
    std::string redemp_period = "2026-12";
    std::string redemption_year = "2026";
    std::string redemption_month = "12";
    std::string series_cd = "N";
    std::string issue_year = "2020";
    std::array<std::string, 12> amounts{}; // "12.52", "0.00", "null"
    int src_line_nbr = 1;
};

std::string record_json(const ApiRecord &r);
// A page: {"data":[...],"meta":{...,"total-count":N,"total-pages":P},"links":{...}}.
std::string page_json(const std::vector<ApiRecord> &records, long total_count, int total_pages, int page,
                      int page_size);

// Every line of a value file's text as the service's records of the period `period`
// ("2020-06"): six digits of cents as dollars and cents, NO PAY as "0.00", a blank field
// (or one the line does not reach) as "null".
std::vector<ApiRecord> records_of_value_file(std::string_view text, const std::string &period);

// A period's Series EE records: for each of its six months and each issue year, the $25
// value `cents_of(month, issue_year, issue_month)` (0 gives "0.00", negative "null").
std::vector<ApiRecord>
made_records(const std::string &period, int first_issue_year, int last_issue_year,
             const std::function<long(int k, int issue_year, int issue_month)> &cents_of);

class FakeTreasury {
public:
    explicit FakeTreasury(std::vector<ApiRecord> records, int page_size = 100);

    // The service's address on the loopback server.
    std::string endpoint() const { return server_.url(kPath); }
    // The reply for a page of the values (from 1), in place of the records.
    void replace_page(int page, HttpReply reply) { replaced_pages_[page] = std::move(reply); }
    // The reply for the newest-period question, in place of the answer.
    void replace_newest(HttpReply reply) { replaced_newest_ = std::move(reply); }
    std::vector<HttpRequest> requests() const { return server_.requests(); }

    static constexpr const char *kPath = "/services/api/fiscal_service/v2/accounting/od/sb_value";

private:
    HttpReply answer(const HttpRequest &r);

    std::vector<ApiRecord> records_;
    int page_size_;
    std::map<int, HttpReply> replaced_pages_;
    std::optional<HttpReply> replaced_newest_;
    LoopbackHttp server_; // last: it stops before the records go
};

} // namespace ee::test

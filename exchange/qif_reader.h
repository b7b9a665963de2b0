#pragma once

// The QIF reader: Quicken Interchange Format files as Quicken, KMyMoney and this program
// write them. Only purchases of bonds become bonds:
//  - a record of an investment section ("!Type:Invst", "!Type:Port", or no section header,
//    the program's own kind of file) whose action ("N" line) is Buy, BuyX or ShrsIn in any
//    letter case, or that has no action;
//  - but not one of a security the file's "!Type:Security" list types as a stock or a fund,
//    nor one whose quantity has a fraction (shares of a fund, not bonds).
// Every other investment record (sales, income, reinvestments, transfers, splits) is skipped
// and told; the records of every other section (bank, cash and card registers, categories,
// classes, memorized transactions, securities, prices, account lists) are skipped and counted.
//
// Dates: slash and apostrophe dates are month first, as Quicken writes them; year-first dates
// are read as such; dot dates are day first, as the programs that write them mean them, unless
// a date of the file has a second part over 12. A chosen order (DateOrder) overrides.

#include "exchange/import_reader.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ee::exchange {

// "Buy", "BuyX" and "ShrsIn" in any letter case and with blanks around.
bool is_purchase_action(std::string_view action);
// A "T" line of a "!Type:Security" record that names a stock or a fund: any type holding
// "stock" or "fund" ("Stock", "Mutual Fund", "Emp. Stock Opt."), or "ETF", in any letter case.
bool is_stock_or_fund(std::string_view security_type);

class QifReader : public ImportReader {
public:
    QifReader(std::string text, int last_offered_year);

    Step next(ImportItem &item, std::size_t limit) override;
    std::size_t position() const override { return next_line_; }
    std::size_t size() const override { return lines_.size(); }
    void set_date_order(DateOrder order) override { order_ = order; }
    std::string finishing_note() const override;
    std::string preview_note() const override;

    // Whether the dot dates of the file are read day first under DateOrder::Auto.
    bool dots_day_first_by_the_file() const { return !dot_second_over_12_; }

private:
    enum class Section { Investment, Other };
    // The record being read: the lines of one record, up to its "^".
    struct Record {
        bool any = false; // a line of the record was read
        std::string date_line, action, security, price, quantity, total, commission;
        bool has_action = false, has_total = false, has_commission = false;
    };

    void scan(); // the security list and the dot dates, before the first record
    void read_header(std::string_view rest);
    // Ends the record being read: true with item filled when it gives one.
    bool end_record(ImportItem &item);
    bool investment_item(const Record &r, ImportItem &item);
    bool day_first(const QifDateParts &d) const;

    std::string text_;
    std::vector<std::string_view> lines_;
    std::size_t next_line_ = 0;
    int last_offered_year_;
    DateOrder order_ = DateOrder::Auto;
    bool dot_second_over_12_ = false;
    std::string first_dot_date_;                        // the first dot date of the file, as written
    std::map<std::string, std::string> security_types_; // name or symbol, lower case -> type

    Section section_ = Section::Investment;
    Section section_before_option_ = Section::Investment;
    Record record_;
    bool ended_ = false;

    // The first dot date read, for the finishing message: as written and as read.
    std::string dot_example_;
    QifDate dot_example_date_;
    bool dots_read_day_first_ = false;
};

} // namespace ee::exchange

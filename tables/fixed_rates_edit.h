#pragma once

// What the fixed rates window does, without the window: lists the rates in use of one kind
// (the Series EE fixed rates, the Series I fixed rates, the inflation rates), adds or
// replaces a period's rate, removes a rate of the rates file, and saves the rates file.

#include "core/file_io.h"
#include "core/fixed_rates.h"
#include "core/status.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ee {

// "MAY 2005 - OCT 2005": the issue months of a period; "SEP 1998 - OCT 1998" for the first
// Series I period, which holds two.
std::string issue_months_text(IssuePeriod p);
// What the window tells after a period's rate was set or removed, and after a save.
std::string rate_set_text(IssuePeriod p, RateKind kind = RateKind::SeriesEE);
std::string rate_removed_text(IssuePeriod p, RateKind kind = RateKind::SeriesEE);
std::string rates_saved_text();
// What the window says of the rates of a kind, above their list.
std::string kind_explanation(RateKind kind);

struct RateRow {
    IssuePeriod period;
    std::string issue_months; // "NOV 2018 - APR 2019": the bonds issued, or the half-years started
    std::string rate;         // "0.10"
    std::string extension;    // "" when none
    std::string origin;       // "shipped", "eevault.rts line 3", "added, not saved"
};

// Why an entry of the window is refused, and which entry it is.
struct EntryComplaint {
    enum class Entry { None, Year, Month, Rate, Extension };
    Entry entry = Entry::None;
    std::string text;
};

class FixedRatesEdit {
public:
    // Reads the rates in use in the program directory. Periods may be added up to
    // last_year (the last issue year the program offers).
    FixedRatesEdit(std::filesystem::path program_dir, int last_year);

    // Why eevault.rts could not be read; empty when it was. While it is set the shipped
    // rates are shown and nothing can be changed, so the file is never overwritten.
    const std::string &load_error() const { return load_error_; }
    bool editable() const { return load_error_.empty(); }
    // What the window shows while the file cannot be read: the reason and what to do.
    std::string load_error_text() const;

    // The kind of rates rows(), add() and remove() work on; Series EE at first.
    RateKind kind() const { return kind_; }
    void set_kind(RateKind kind) { kind_ = kind; }

    std::vector<RateRow> rows() const;
    const FixedRates &rates() const { return rates_; }
    // The rates of the kind, in the order of rows().
    const std::vector<FixedRate> &rates_shown() const { return rates_.of_kind(kind_); }
    // Whether row `row` of rows() holds a rate of the rates file, which remove() takes out.
    bool removable(int row) const;
    // The period after the last one that has a rate: the one a user most likely adds.
    IssuePeriod proposed_period() const;

    // Sets the rate of the period of `month` (5 or 11; 9 with 1998 for the first Series I
    // period) of the year typed, from the texts typed for the rate and the extension rate
    // (empty for none; Series EE only), replacing the rate the period had. An inflation rate
    // may be negative. Returns the complaint when an entry is wrong; nothing changes then.
    std::optional<EntryComplaint> add(std::string_view year, int month, std::string_view rate,
                                      std::string_view extension);
    // Takes the period's rate out of the rates file (the shipped rate, if any, applies
    // again). Returns the complaint when the period has no rate of the file.
    std::optional<std::string> remove(IssuePeriod p);

    bool dirty() const { return dirty_; }
    // Writes the rates of the file to eevault.rts and reads it back. On failure the rates
    // and the dirty mark stay as they were; when another window saved the file since it was
    // read, nothing is written and its rates are read again (the cause Changed).
    Status save();
    // Passes the file written through a fault plan (tests).
    FileWrapper wrap;

private:
    void read();
    FileStamp stamp_;
    std::filesystem::path dir_;
    int last_year_;
    std::string load_error_;
    FixedRates rates_;
    bool dirty_ = false;
    RateKind kind_ = RateKind::SeriesEE;
};

} // namespace ee

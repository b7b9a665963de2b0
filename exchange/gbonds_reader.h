#pragma once

// The reader of a GBonds inventory: each Bond element a record of its series (EE, I, E, or S
// for a savings note), checked as a QIF record is; a bond without its series, issue date,
// denomination or serial number, or of another series, is refused.

#include "exchange/gbonds_inventory.h"
#include "exchange/import_reader.h"

#include <string>

namespace ee::exchange {

class GBondsReader : public ImportReader {
public:
    explicit GBondsReader(std::string text);

    Status readable() const override { return refusal_.empty() ? Status::ok() : Status::fail(refusal_); }
    Step next(ImportItem &item, std::size_t limit) override;
    std::size_t position() const override { return next_; }
    std::size_t size() const override { return inventory_.bonds.size(); }
    std::string preview_note() const override;

private:
    GBondsInventory inventory_;
    std::string refusal_;
    std::size_t next_ = 0;
};

} // namespace ee::exchange

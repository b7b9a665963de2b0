#include "exchange/import_reader.h"

#include "exchange/gbonds_reader.h"
#include "exchange/qif_reader.h"

#include <vector>

namespace ee::exchange {

namespace {

// An ASCII list: one bond a line, its fields recognised by their look.
class AsciiReader : public ImportReader {
public:
    AsciiReader(std::string text, int last_offered_year)
        : text_(std::move(text)), lines_(split_lines(text_)), last_offered_year_(last_offered_year)
    {
    }

    Step next(ImportItem &item, std::size_t limit) override
    {
        if (next_line_ >= lines_.size())
            return Step::End;
        if (next_line_ >= limit)
            return Step::Budget;
        std::string line = decode_line(lines_[next_line_++]);
        item = ImportItem{ImportItem::Kind::Ascii, parse_ascii_line(line, last_offered_year_), std::move(line), {}};
        return Step::Item;
    }
    std::size_t position() const override { return next_line_; }
    std::size_t size() const override { return lines_.size(); }

private:
    std::string text_;
    std::vector<std::string_view> lines_;
    std::size_t next_line_ = 0;
    int last_offered_year_;
};

} // namespace

std::unique_ptr<ImportReader> make_import_reader(InputKind kind, std::string text, int last_offered_year)
{
    switch (kind) {
    case InputKind::Qif:
        return std::make_unique<QifReader>(std::move(text), last_offered_year);
    case InputKind::GBonds:
        return std::make_unique<GBondsReader>(std::move(text));
    case InputKind::Ascii:
        break;
    }
    return std::make_unique<AsciiReader>(std::move(text), last_offered_year);
}

} // namespace ee::exchange

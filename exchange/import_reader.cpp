#include "exchange/import_reader.h"

#include "core/text.h"

#include <iterator>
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
        item = ImportItem{
            ImportItem::Kind::Ascii, parse_ascii_line(line, last_offered_year_), std::move(line), {}};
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

std::unique_ptr<ImportReader> make_ascii_reader(std::string text, int last_offered_year)
{
    return std::make_unique<AsciiReader>(std::move(text), last_offered_year);
}

const InputFormat &input_format(InputKind kind)
{
    for (const InputFormat &f : kInputFormats)
        if (f.kind == kind)
            return f;
    return kInputFormats[std::size(kInputFormats) - 1];
}

const InputFormat &input_format_of(std::string_view name, std::string_view text)
{
    for (const InputFormat &f : kInputFormats) {
        const std::string_view ext = f.extension ? f.extension : "";
        const bool by_name =
            !ext.empty() && name.size() >= ext.size() && upper(name.substr(name.size() - ext.size())) == ext;
        if (by_name || (f.looks_like && f.looks_like(text)))
            return f;
    }
    return kInputFormats[std::size(kInputFormats) - 1];
}

} // namespace ee::exchange

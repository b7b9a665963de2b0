/*
 * Serves an ASCII list line by line and finds the kInputFormats row for a kind, or for an input's
 * name and text. Lines are only decoded here and their bond is left empty. Both lookups walk the
 * table in order and fall back on its last row, so they return a valid reference for any input.
 */
#include "exchange/import_reader.h"

#include "core/text.h"

#include <iterator>
#include <vector>

namespace ee::exchange {

namespace {

// An ASCII list: one bond a line. The run reads each line's fields by their look, once it
// knows the line's series, whose denominations and years they depend on.
class AsciiReader : public ImportReader {
public:
    explicit AsciiReader(std::string text) : text_(std::move(text)), lines_(split_lines(text_)) {}

    Step next(ImportItem &item, std::size_t limit) override
    {
        if (next_line_ >= lines_.size())
            return Step::End;
        if (next_line_ >= limit)
            return Step::Budget;
        item = ImportItem{ImportItem::Kind::Ascii, {}, decode_line(lines_[next_line_++]), {}};
        return Step::Item;
    }
    std::size_t position() const override { return next_line_; }
    std::size_t size() const override { return lines_.size(); }

private:
    // Must stay declared before lines_: members are initialised in that order, and the views in
    // lines_ point into this string, which must not change afterwards.
    std::string text_;
    std::vector<std::string_view> lines_;
    std::size_t next_line_ = 0;
};

} // namespace

std::unique_ptr<ImportReader> make_ascii_reader(std::string text, int)
{
    return std::make_unique<AsciiReader>(std::move(text));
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
        // Only the name is put in upper case, so the table's extensions must be in upper case
        // already. Within a row the name is enough, so XML text in a file named "a.qif" is still
        // taken by the earlier QIF row.
        const bool by_name =
            !ext.empty() && name.size() >= ext.size() && upper(name.substr(name.size() - ext.size())) == ext;
        if (by_name || (f.looks_like && f.looks_like(text)))
            return f;
    }
    return kInputFormats[std::size(kInputFormats) - 1];
}

} // namespace ee::exchange

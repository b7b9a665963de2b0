#pragma once

// A reader of one kind of import input: it turns the input into records, one at a time, for
// the import run to check and add. Each kind (an ASCII list, a QIF file, a GBonds inventory)
// is one reader; the run does the checks, the counting, the pauses and the writing.

#include "core/status.h"
#include "exchange/import_rules.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace ee::exchange {

enum class InputKind { Ascii, Qif, GBonds };

// One record of the input and what the run does with it.
struct ImportItem {
    enum class Kind {
        Ascii,   // a bond from an ASCII line: the ASCII checks, then the add
        Record,  // a bond from a record (QIF, GBonds): the record checks, then the add
        Refused, // refused before the checks (an unreadable date, a wrong total): message says why
        Skipped, // not a bond (a sale, a fund, another series): counted, told with its reason
        SkippedQuietly, // a record of a section that holds no bonds (categories...): counted only
    };
    Kind kind = Kind::Ascii;
    ParsedBond bond;
    std::string line_in; // what line_in shows for it
    std::string message; // Refused and Skipped: why
};

class ImportReader {
public:
    virtual ~ImportReader() = default;

    // Whether the input could be read as its kind: an inventory that is no well-formed XML
    // is refused whole, before any of it is imported.
    virtual Status readable() const { return Status::ok(); }

    enum class Step { Item, Budget, End };
    // Reads on until a record is ready (Item), the input's position reached limit while
    // more is left (Budget), or the input ended with nothing more to give (End).
    virtual Step next(ImportItem &item, std::size_t limit) = 0;
    // How far the input is read, and how long it is, in its own units (lines, bonds).
    virtual std::size_t position() const = 0;
    virtual std::size_t size() const = 0;

    // The order of day and month for the dates that do not start with their year.
    virtual void set_date_order(DateOrder) {}
    // What the finishing message says of the records skipped: "(not bond purchases)".
    virtual std::string skipped_reason() const { return "(not bond purchases)"; }
    // Anything more the finishing message says: how the dates were read.
    virtual std::string finishing_note() const { return {}; }
    // What the window says of the input before it is read: how its dates will be read.
    virtual std::string preview_note() const { return {}; }
};

// The reader of an input of that kind over its whole text.
std::unique_ptr<ImportReader> make_import_reader(InputKind kind, std::string text, int last_offered_year);

} // namespace ee::exchange

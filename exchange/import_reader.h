#pragma once

// A reader of one kind of import input: it turns the input into records, one at a time, for
// the import run to check and add. Each kind (an ASCII list, a QIF file, a GBonds inventory)
// is one reader and one row of kInputFormats below, which says how an input of that kind is
// known and what the import window says of it; the run does the checks, the counting, the
// pauses and the writing. A new kind is its reader (a class and its make_*_reader) and its
// value and row here.

#include "core/status.h"
#include "exchange/gbonds_inventory.h"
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
        Ascii,          // an ASCII line (line_in), read for its series: the ASCII checks, then the add
        Record,         // a bond from a record (QIF, GBonds): the record checks, then the add
        Refused,        // refused before the checks (an unreadable date, a wrong total): message says why
        Skipped,        // not a bond (a sale, a fund, another series): counted, told with its reason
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

// The readers, each over an input's whole text.
using MakeReader = std::unique_ptr<ImportReader> (*)(std::string text, int last_offered_year);
std::unique_ptr<ImportReader> make_ascii_reader(std::string text, int last_offered_year);
std::unique_ptr<ImportReader> make_qif_reader(std::string text, int last_offered_year);
std::unique_ptr<ImportReader> make_gbonds_reader(std::string text, int last_offered_year);

// One kind of input: how an input is known to be of it, its reader, and what the import
// window says of it.
struct InputFormat {
    InputKind kind;
    MakeReader make;
    const char *extension = nullptr; // how its files' names end, in any letter case: ".QIF"
    bool (*looks_like)(std::string_view text) = nullptr; // its text tells it, whatever the name
    const char *selected = "";                           // the message once an input of it is chosen
    const char *unit = "lines";                          // what the progress counts: "12 of 40 lines read"
    bool dates_in_order = false; // its dates are read month or day first, as the window says
};

// The kinds in the order an input is tried; the last, ASCII, takes any input.
inline constexpr InputFormat kInputFormats[] = {
    {.kind = InputKind::Qif,
     .make = make_qif_reader,
     .extension = ".QIF",
     .selected = import_msg::qif_selected,
     .dates_in_order = true},
    // GBonds once saved inventories under any name: an XML text is one.
    {.kind = InputKind::GBonds,
     .make = make_gbonds_reader,
     .extension = ".GBONDS",
     .looks_like = looks_like_xml,
     .selected = import_msg::gbonds_selected,
     .unit = "bonds"},
    {.kind = InputKind::Ascii, .make = make_ascii_reader, .selected = import_msg::file_selected},
};

const InputFormat &input_format(InputKind kind);
// The kind of an input: the first whose extension ends its name or whose text it knows.
const InputFormat &input_format_of(std::string_view name, std::string_view text);

} // namespace ee::exchange

#pragma once

// How an import input is read: the messages of the import, the lines of a text file, the
// tokens of an ASCII line and what each token stands for, the series of a bond, and the
// dates and numbers of a QIF record.

#include "core/series.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ee::exchange {

namespace import_msg {
inline constexpr const char *explanatory =
    "This option will allow you to add bonds to a new or existing BND file from any ASCII text file.  If "
    "you can route to a disk file from your existing bond application, you should be able to import it.  "
    "You must first specify a BND file to import to from the main EEVAULT panel.  Use file controls on "
    "left of panel to indicate 'import from' file. A QIF file from Quicken can be imported to load bonds.  "
    "Once a file is selected, choose the IMPORT function to load the bonds.  Records will be displayed at "
    "the bottom of the panel as they are added or rejected, along with a message.  See F1 for more help.  "
    "An inventory saved by GBonds (.gbonds) can be imported as well.";
inline constexpr const char *no_target =
    "Select CANCEL to return to main menu and select a BND file to import to.";
inline constexpr const char *choose_file =
    "Select Import From file using the Location,Directory, and File boxes.";
inline constexpr const char *qif_selected = "Quicken file selected for import.  Select IMPORT to process.";
inline constexpr const char *file_selected = "File selected for import.  Select IMPORT to process.";
inline constexpr const char *gbonds_selected =
    "GBonds inventory selected for import.  Select IMPORT to process.";
inline constexpr const char *select_from = "Select Import From file.";
inline constexpr const char *return_to_main = "Return to main menu and select a BND file to import to.";
inline constexpr const char *device_unavailable = "Device unavailable";
inline constexpr const char *missing_fields = "Record does not contain required fields";
inline constexpr const char *duplicate = "Duplicate serial number";
inline constexpr const char *invalid_year = "Invalid year";
inline constexpr const char *invalid_bond = "Invalid bond for issue year and month";
inline constexpr const char *added = "Record Added";
// A QIF "D" line that is no date: its record is refused with this message.
inline constexpr const char *invalid_date = "Invalid date";
// A serial with a character the bond file's code page cannot hold.
inline constexpr const char *invalid_serial_chars =
    "Invalid serial number.  It holds a character a bond file cannot store";
} // namespace import_msg

// A token starts at one of these characters...
inline constexpr std::string_view kTokenChars =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.";
// ... and ends before the next of these: blank, comma, slash and tab.
inline constexpr std::string_view kTokenDelimiters = " ,/\t";
// An ASCII line yields at most this many tokens; the rest of the line is ignored.
inline constexpr int kMaxTokens = 4;

// The lines of a text file. A line ends with CR LF, LF or CR, and the line end is no part of the
// line; a last line without a line end counts, an empty rest after the last line end does
// not. A DOS end-of-file mark (Ctrl-Z) ends the text.
std::vector<std::string_view> split_lines(std::string_view text);

// A line as UTF-8: kept as it is when it is UTF-8 already, else read as Windows-1252,
// the code page of the files DOS and Windows programs wrote.
std::string decode_line(std::string_view bytes);

// The bond a line or a record describes, as far as it was recognised (0 or empty: not).
struct ParsedBond {
    std::string serial;
    int denom = 0;
    int issue_month = 0;
    int issue_year = 0;
    // The series the input names (a GBonds inventory does); otherwise import_series decides.
    std::optional<Series> series;
    // What a QIF record paid (price x quantity): its denomination follows from its series.
    double cost = 0;
    bool complete() const { return !serial.empty() && denom != 0 && issue_month != 0 && issue_year != 0; }
};

// The series of an imported bond: the one its input names; else the series a serial says by
// its last letters, "EE" (looked for first) Series EE, "I" Series I, "E" Series E; else the
// series chosen for the run.
Series series_of_serial(std::string_view serial, Series chosen);
Series import_series(const ParsedBond &b, Series chosen);
// The series of an ASCII line: that of its first token that can be a serial (four
// characters or more, a digit among them) and ends in "EE", "I" or "E"; else the chosen one.
Series series_of_ascii_line(std::string_view line, Series chosen);

// Up to kMaxTokens tokens of an ASCII line, in order.
std::vector<std::string> ascii_tokens(std::string_view line);

enum class TokenKind { Denomination, Year, Month, Ignored, MonthYear, Serial };
struct TokenClass {
    TokenKind kind = TokenKind::Ignored;
    int value = 0; // the denomination, the year or the month
    int year = 0;  // MonthYear: the year (value is the month)
};
// What a token stands for, for a bond of the series (Series EE unless said); the first rule
// that applies decides:
//  1. value 50, 75, 100, 200, 500, 1000, 5000 or 10000: the denomination (the series' own
//     denominations; a $10 Series E bond, whose 10 would be a month, is not read from a line);
//  2. value 1980 to last_offered_year: the issue year (from the series' first issue year, to
//     its last);
//  3. value above 79 and at most 99: the issue year 1900 + value (above the last two digits
//     of the series' first issue year less one: 41 for Series E, 67 for savings notes);
//  4. "JAN", "Jan" or "jan" (and so on to DEC), or value 1 to 12: the issue month;
//  5. shorter than 4 characters: ignored;
//  6. two digits naming a month, then a year (0190, 011990, 0105);
//  7. a month abbreviation in any letter case, then a year (JAN90, Feb1991, jan05);
//  8. anything else: the serial number.
// The value is the token's leading number (100EE: 100, 50.00: 50, none: 0). The year after
// a month in rules 6 and 7 is a value above 79 and at most 99 (1900 + value), a value from
// 1980 to last_offered_year, or two digits from 00 to the last two digits of
// last_offered_year (2000 + value).
TokenClass classify_token(std::string_view token, int last_offered_year, Series series = Series::EE);

// Parses an ASCII line: each token in turn sets its field, a later one overriding an earlier.
ParsedBond parse_ascii_line(std::string_view line, int last_offered_year, Series series = Series::EE);

// The order of the day and the month in a date that does not start with its year.
enum class DateOrder {
    Auto,       // slashes and apostrophes month first; dots day first unless the file says not
    MonthFirst, // every such date month first (mm/dd/yy, mm.dd.yyyy)
    DayFirst,   // every such date day first (dd/mm/yy, dd.mm.yyyy)
};

// A QIF date as written, before the order of its day and month is settled.
struct QifDateParts {
    int first = 0;  // a year-first date: its month; else the first of day and month
    int second = 0; // a year-first date: its day; else the second of day and month
    int year = 0;
    bool year_first = false; // 2003-01-02, 2003/01/02, 2003.01.02 or 20030102
    char separator = 0;      // the separator after the first part; 0 for 20030102
};
// The text of a QIF "D" line after the D, blanks allowed around each part:
//  - year first: four digits, a separator ("/", "-" or "."), the month, a separator, the day;
//    or eight digits yyyymmdd;
//  - otherwise day and month, one or two digits each, and the year, each part after a
//    separator "/", "-", "." or "'" ("1/15/90", "1/15'05", "15.01.1990", "D1/ 4' 1" without
//    its D).
// A four-digit year is as written. A year of one or two digits after an apostrophe is 2000 +
// it (Quicken's way of writing the 2000s); after another separator 80 to 99 are 19yy, 00 to the
// last two digits of last_offered_year are 20yy, and the years between are 19yy, which the
// year check then refuses. Anything else cannot be read; neither can a part out of its range
// (both day and month parts must be 1 to 31 and one of them at most 12).
std::optional<QifDateParts> split_qif_date(std::string_view text, int last_offered_year);

struct QifDate {
    int month = 0;
    int day = 0;
    int year = 0;
};
// The date of the parts, a day-and-month date read day first when day_first is set, month
// first otherwise; none when the part read as the month is over 12.
std::optional<QifDate> qif_date_of(const QifDateParts &parts, bool day_first);
// The date of a "D" line's text, split and read as qif_date_of reads it.
std::optional<QifDate> parse_qif_date(std::string_view text, int last_offered_year, bool day_first = false);

// A QIF number as written. Its last comma is a decimal comma when digits follow it to the end,
// as many as a thousands group never has (any number but three), with no point after it and
// only points that group thousands before it: "25,00" is 25, "25,000000" is 25, "1.000,00" is
// 1000. Every other comma separates thousands: "1,000.00" and "1,000" are 1000.
double qif_number(std::string_view text);

// The serial as the record's 15-character field holds it: cut to 15 characters, blank-padded.
std::string serial_field(std::string_view serial);

// The record as line_in shows it: "Serial=" + the 15-character serial field + " Denom=" +
// the denomination + " Month=" + the month + " Year=" + the year (numbers without padding).
std::string qif_record_text(const ParsedBond &b);

} // namespace ee::exchange

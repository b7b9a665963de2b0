#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace ee {

// Texts in the program's files are single-byte Windows-1252; in memory they are UTF-8.
// Conversion happens only where bytes enter or leave a file.
std::string from_1252(std::string_view bytes);
// Characters that Windows-1252 cannot hold become '?'.
std::string to_1252(std::string_view utf8);
// The same, appended to out; returns the text's length in characters.
std::size_t append_1252(std::string &out, std::string_view utf8);
// True when every character of the UTF-8 text has a Windows-1252 byte.
bool fits_1252(std::string_view utf8);
// Number of characters the text takes in a file (its Windows-1252 length).
std::size_t length_1252(std::string_view utf8);
// Appends a character (a code point up to 0x10FFFF) as UTF-8.
void append_utf8(std::string &out, char32_t c);
// True when the bytes are well-formed UTF-8 (no overlong two-byte forms, no cut sequence).
bool is_utf8(std::string_view bytes);

// Fixed-width field: converted to Windows-1252, cut or blank-padded to width bytes.
std::string fixed_1252(std::string_view utf8, std::size_t width);

std::string trim_right(std::string_view s); // trailing blanks removed
std::string trim_left(std::string_view s);  // leading blanks removed
std::string trim(std::string_view s);       // both
std::string upper(std::string_view utf8);   // ASCII and Latin-1 letters
std::string lower(std::string_view utf8);
std::string pad_right(std::string_view s, std::size_t width); // blank-pad to width (characters)
std::string pad_left(std::string_view s, std::size_t width);  // right-align in width

// The lines of a text, one at a time, each without its line end: CR LF, LF or CR, in any mix
// (DOS, Unix and old Macintosh files). A last line without a line end counts; a text ending
// in a line end has no empty line after it.
class TextLines {
public:
    explicit TextLines(std::string_view text) : text_(text) {}
    // The next line, or false at the end of the text.
    bool next(std::string_view &line);
    // The number of the line next() gave last, from 1.
    std::size_t number() const { return number_; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t number_ = 0;
};

// A name or an argument as a message shows it: control characters escaped (\n, \r, \t,
// others as \xNN: "A\nB.BND", "\x01"), and each byte that is no part of a UTF-8 character
// ("M\xDCLLER.BND", a name in Latin-1), every other character as it is.
std::string printable(std::string_view s);
// A path as a message shows it, escaped as printable() does.
std::string printable_path(const std::filesystem::path &p);
// The text in double quotes for a message, control characters escaped as printable() does
// and bytes outside ASCII as \xNN ("0\xE9").
std::string quoted(std::string_view s);
// A field of a comma-separated file: as it is, or in double quotes (a quote doubled) when it
// holds a comma, a quote or a line end.
std::string csv_field(std::string_view s);

// The number at the start of a text, read as far as it is numeric: blanks are skipped,
// an optional sign, digits, an optional decimal part. "12abc" gives 12, "" and "abc" give 0.
double val(std::string_view s);

// Decimal text of an integer as the number formats of the reports print it:
// a leading blank for a positive value, a minus for a negative one (" 1995", "-3").
std::string str_signed(long long v);

// Digits in groups of three, as a message writes a count: 32767 gives "32,767".
std::string with_thousands(long long v);

// A digest of a name (64-bit FNV-1a): the same name gives the same digest in every program,
// so files named from it (temporary files, lock files) are found again by any of them.
std::uint64_t name_digest(std::string_view name);

} // namespace ee

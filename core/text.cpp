/*
 * Converts text between UTF-8 and Windows-1252 and provides the trimming, padding, case, number,
 * line-splitting and escaping helpers built on it. Decoding goes through next_char(), which steps
 * over one character or one malformed byte at a time, so the loops built on it end on any input.
 * Encoding to UTF-8 goes through append_utf8(), and the 1252 mapping through char_of_byte() and
 * byte_of_char(). Plain ASCII takes a short cut in several functions because it needs no
 * conversion. Apart from TextLines, which keeps its reading position between calls, the functions
 * hold no state.
 */
#include "core/text.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace ee {

namespace {

// Windows-1252 bytes 0x80..0x9F. The five bytes the code page leaves undefined (81, 8D, 8F,
// 90, 9D) map to the C1 control of the same number, as Windows' own conversion does, so
// every byte survives a load and a save.
constexpr std::array<char32_t, 32> kHigh1252{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, //
};

// Outside 80..9F a 1252 byte has the same number as its Unicode character, so only that range
// needs the table.
char32_t char_of_byte(unsigned char b)
{
    if (b >= 0x80 && b < 0xA0)
        return kHigh1252[b - 0x80];
    return b;
}

// The Windows-1252 byte of a character, or -1.
int byte_of_char(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    // U+20AC is found at index 0 and gives 0x80. U+0080 is not in the table and gives -1, while
    // U+0081 is there and gives 0x81.
    for (int i = 0; i < 32; ++i)
        if (kHigh1252[static_cast<std::size_t>(i)] == c)
            return 0x80 + i;
    return -1;
}

// Lies above 0x10FFFF, so no decoded character can be mistaken for it.
constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decodes one character at i and advances i; a malformed sequence gives kInvalid and
// consumes one byte.
char32_t next_char(std::string_view s, std::size_t &i)
{
    // The caller must ensure i < s.size(); there is no check here. As an example, E2 82 AC builds
    // c as 0x2, then 0x82, then 0x20AC, and i moves on by 3.
    auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len = 0;
    char32_t c = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        c = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        c = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        c = b0 & 0x07;
    } else {
        ++i;
        return kInvalid;
    }
    // Tested before the continuation bytes are read, so a character cut off by the end of the text
    // never causes a read past it.
    if (i + static_cast<std::size_t>(len) > s.size()) {
        ++i;
        return kInvalid;
    }
    for (int k = 1; k < len; ++k) {
        auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return kInvalid;
        }
        c = (c << 6) | (b & 0x3F);
    }
    // The smallest character each length may carry, indexed by length. It refuses overlong forms:
    // C0 80 decodes to 0, below 0x80. The same test refuses surrogates and values past the end of
    // Unicode.
    static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kMin[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return kInvalid;
    }
    i += static_cast<std::size_t>(len);
    return c;
}

char32_t upper_char(char32_t c)
{
    if (c >= 'a' && c <= 'z')
        return c - 0x20;
    // In this block a capital stands 0x20 below its small letter. F7 is the division sign, not a
    // letter, and FF is left out because FF - 0x20 is DF, the sharp s; its capital is in the
    // switch. The sharp s itself stays as it is.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 0x20;
    switch (c) {
    case 0x0161:
        return 0x0160; // š
    case 0x0153:
        return 0x0152; // œ
    case 0x017E:
        return 0x017D; // ž
    case 0x00FF:
        return 0x0178; // ÿ
    default:
        return c;
    }
}

char32_t lower_char(char32_t c)
{
    if (c >= 'A' && c <= 'Z')
        return c + 0x20;
    // Mirror of upper_char(): D7 is the multiplication sign, and DF is a small letter already.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 0x20;
    switch (c) {
    case 0x0160:
        return 0x0161;
    case 0x0152:
        return 0x0153;
    case 0x017D:
        return 0x017E;
    case 0x0178:
        return 0x00FF;
    default:
        return c;
    }
}

// Applies f to each decoded character. Malformed bytes are copied unchanged, so changing case
// loses nothing from text that is not valid UTF-8.
template <class F> std::string map_chars(std::string_view utf8, F f)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::size_t start = i;
        char32_t c = next_char(utf8, i);
        if (c == kInvalid)
            out.append(utf8.substr(start, i - start));
        else
            append_utf8(out, f(c));
    }
    return out;
}

// Plain ASCII: the same bytes in UTF-8 and in Windows-1252, one character each. Reports
// ask this of every piece of every line, so it looks at eight bytes at a time.
bool is_ascii(std::string_view s)
{
    // Collects the bits of all bytes, so one test of the top bits at the end decides for the whole
    // text. The mask is the same in every byte, which makes the machine's byte order irrelevant;
    // memcpy allows a read from any alignment. Empty text counts as ASCII.
    std::uint64_t any = 0;
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, s.data() + i, 8);
        any |= word;
    }
    for (; i < s.size(); ++i)
        any |= static_cast<unsigned char>(s[i]);
    return (any & 0x8080808080808080ULL) == 0;
}

std::size_t char_count(std::string_view utf8)
{
    if (is_ascii(utf8))
        return utf8.size();
    // A malformed byte counts as one character, matching the single '?' that append_1252() writes
    // for it.
    std::size_t n = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        next_char(utf8, i);
        ++n;
    }
    return n;
}

} // namespace

// c must be a real character: kInvalid would fall into the four-byte branch and write meaningless
// bytes, so callers that decode test for it first.
void append_utf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool is_utf8(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        // Lead bytes C0 and C1 could only begin overlong two-byte forms, hence the C2 limit. The
        // length test comes before the loop that reads the continuation bytes.
        if (len == 0 || (len == 2 && c < 0xC2) || i + static_cast<std::size_t>(len) > s.size())
            return false;
        for (int k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80)
                return false;
        i += static_cast<std::size_t>(len);
    }
    return true;
}

std::string from_1252(std::string_view bytes)
{
    if (is_ascii(bytes))
        return std::string(bytes); // plain ASCII, the usual case: nothing to convert
    std::string out;
    // Only a lower bound, since a byte from 80 up becomes two or three bytes of UTF-8.
    out.reserve(bytes.size());
    for (char ch : bytes)
        append_utf8(out, char_of_byte(static_cast<unsigned char>(ch)));
    return out;
}

std::string to_1252(std::string_view utf8)
{
    std::string out;
    append_1252(out, utf8);
    return out;
}

// Appends to what out already holds and returns the number of bytes added, not the new size. A
// character without a 1252 byte, or a malformed byte, becomes '?'; fits_1252() tells beforehand
// whether that would happen.
std::size_t append_1252(std::string &out, std::string_view utf8)
{
    if (is_ascii(utf8)) { // the usual case: the same bytes
        out.append(utf8);
        return utf8.size();
    }
    const std::size_t start = out.size();
    out.reserve(start + utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t c = next_char(utf8, i);
        int b = c == kInvalid ? -1 : byte_of_char(c);
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out.size() - start;
}

bool fits_1252(std::string_view utf8)
{
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t c = next_char(utf8, i);
        if (c == kInvalid || byte_of_char(c) < 0)
            return false;
    }
    return true;
}

// Equals what append_1252() would add, because every character or malformed byte turns into
// exactly one byte there.
std::size_t length_1252(std::string_view utf8)
{
    return char_count(utf8);
}

std::string fixed_1252(std::string_view utf8, std::size_t width)
{
    std::string out = to_1252(utf8);
    // Pads with spaces or cuts to exactly width bytes. The cut comes after the conversion, where
    // one byte is one character, so it cannot split one.
    out.resize(width, ' ');
    return out;
}

// Only spaces are removed; tabs and line ends stay.
std::string trim_right(std::string_view s)
{
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ')
        --n;
    return std::string(s.substr(0, n));
}

std::string trim_left(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    return std::string(s.substr(i));
}

std::string trim(std::string_view s)
{
    return trim_left(trim_right(s));
}

std::string upper(std::string_view utf8)
{
    return map_chars(utf8, upper_char);
}
std::string lower(std::string_view utf8)
{
    return map_chars(utf8, lower_char);
}

// Width is counted in characters, not bytes, so accented text lines up. Text already as wide or
// wider is returned whole, never cut.
std::string pad_right(std::string_view s, std::size_t width)
{
    std::string out(s);
    std::size_t n = char_count(s);
    if (n < width)
        out.append(width - n, ' ');
    return out;
}

std::string pad_left(std::string_view s, std::size_t width)
{
    std::size_t n = char_count(s);
    std::string out;
    if (n < width)
        out.assign(width - n, ' ');
    out.append(s);
    return out;
}

// Reads the number at the start of the text and ignores what follows, exponents included: "12 abc"
// gives 12 and "1e3" gives 1. Text without a digit gives 0.
double val(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    std::string num;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        // A plus sign is dropped because std::from_chars does not accept one.
        if (s[i] == '-')
            num += '-';
        ++i;
    }
    bool digits = false;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        num += s[i++];
        digits = true;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        std::string frac;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            frac += s[i++];
        // A point with no digits after it is left out, so "12." reads as 12. With none before it a
        // zero is put in: "-.5" becomes "-0.5".
        if (!frac.empty()) {
            if (!digits)
                num += '0';
            num += '.';
            num += frac;
            digits = true;
        }
    }
    if (!digits)
        return 0.0;
    double v = 0;
    auto r = std::from_chars(num.data(), num.data() + num.size(), v);
    // A number out of double's range also ends up as 0.
    if (r.ec != std::errc())
        return 0.0;
    return v == 0 ? 0.0 : v; // no "-0"
}

std::string str_signed(long long v)
{
    if (v < 0)
        return std::to_string(v);
    // A leading space takes the place of the minus sign: 5 gives " 5", -5 gives "-5".
    return " " + std::to_string(v);
}

// The line is a view into text_, without its line end. A line end at the very end of the text
// starts no further line: "a\n" gives one line, while "a\n\nb" gives "a", "" and "b".
bool TextLines::next(std::string_view &line)
{
    if (pos_ >= text_.size())
        return false;
    const std::size_t end = text_.find_first_of("\r\n", pos_);
    if (end == std::string_view::npos) {
        line = text_.substr(pos_);
        pos_ = text_.size();
    } else {
        line = text_.substr(pos_, end - pos_);
        // CR LF is one line end; a CR or an LF alone is one too.
        pos_ = end + (text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n' ? 2 : 1);
    }
    ++number_;
    return true;
}

namespace {

// Appends c escaped when it is a control character (or, with non_ascii, outside ASCII).
void append_escaped(std::string &out, unsigned char c, bool non_ascii)
{
    static const char hex[] = "0123456789ABCDEF";
    switch (c) {
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    case '\t':
        out += "\\t";
        return;
    default:
        break;
    }
    if (c < 0x20 || c == 0x7F || (non_ascii && c > 0x7F)) {
        out += "\\x";
        out += hex[c >> 4];
        out += hex[c & 0xF];
    } else {
        out += static_cast<char>(c);
    }
}

} // namespace

std::string printable(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    // A whole character passes as it is; a byte of no UTF-8 character (a name in Latin-1
    // from an old disk) is escaped, so the text can be shown and read back to its bytes.
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            append_escaped(out, c, false);
            ++i;
            continue;
        }
        const std::size_t start = i;
        if (next_char(s, i) == kInvalid)
            append_escaped(out, c, true);
        else
            out.append(s.substr(start, i - start));
    }
    return out;
}

std::string printable_path(const std::filesystem::path &p)
{
    return printable(p.string());
}

// Unlike printable(), escapes every byte outside ASCII, even those of valid characters, so the
// result is pure ASCII.
std::string quoted(std::string_view s)
{
    std::string out = "\"";
    for (unsigned char c : s)
        append_escaped(out, c, true);
    return out + "\"";
}

// Quotes a field only when it holds a comma, a quote or a line end. Quotes inside are doubled: a"b
// becomes "a""b".
std::string csv_field(std::string_view s)
{
    if (s.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(s);
    std::string q = "\"";
    for (char c : s) {
        if (c == '"')
            q += '"';
        q += c;
    }
    return q + "\"";
}

// Folds in one byte at a time, so the order of the bytes matters. The unsigned product wraps
// around at 64 bits by definition.
std::uint64_t name_digest(std::string_view name)
{
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : name)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

std::string with_thousands(long long v)
{
    std::string digits = std::to_string(v);
    const std::size_t lead = digits[0] == '-' ? 1 : 0;
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const std::size_t left = digits.size() - i; // digits from here to the end
        // A comma goes before a digit when a multiple of three digits remains, but never before
        // the first one. For -123456, six digits remain at index 1, which equals lead, so the
        // result is -123,456 and not -,123,456.
        if (i > lead && left % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

} // namespace ee

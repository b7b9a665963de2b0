/*
 * Reads a GBonds inventory from XML text and writes one back. parse_gbonds_inventory drops a byte
 * order mark, brings the text to UTF-8 and passes it to Reader, which walks it once with a single
 * cursor, i_. Reader's parsing methods return false after recording an error, each caller passes
 * the false straight up, and document() turns it into a failed Status. Bond attributes are kept as
 * raw strings; parse_gbonds_idate is the separate step that checks an issue date.
 * gbonds_inventory_text is the way out and writes names and dates in a form the reader accepts.
 */
#include "exchange/gbonds_inventory.h"

#include "core/text.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace ee::exchange {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
// content() and child() call each other for each level, so this bounds the recursion: a file of
// endlessly nested tags gets an error instead of exhausting the stack. The root's content counts
// as level 1 and a Bond's as level 2.
constexpr int kMaxDepth = 64; // an inventory nests two deep

bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Bytes from 0x80 up are parts of multi-byte UTF-8 characters. They are all accepted without
// decoding, so a name with accented letters is read whole.
bool is_name_start(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || u >= 0x80;
}

bool is_name_char(char c)
{
    return is_name_start(c) || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

// "gbonds:Bond" gives "Bond", and a name without a colon comes back unchanged. The prefix is
// dropped unchecked, so a file may use another prefix or none. The result is a view into name and
// must not outlive it.
std::string_view local_name(std::string_view name)
{
    const std::size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Ignores the case of ASCII letters and does not depend on the locale. It serves for element
// names; attribute names and the match of an end tag to its start tag are compared exactly.
bool same_name(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto low = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
               return low(x) == low(y);
           });
}

std::string latin1_to_utf8(std::string_view s)
{
    std::string out;
    out.reserve(s.size() + s.size() / 8);
    for (char c : s)
        append_utf8(out, static_cast<char32_t>(static_cast<unsigned char>(c)));
    return out;
}

// A reader of one XML document, just enough of XML for an inventory: elements, attributes,
// text, character and the five predefined entity references, CDATA sections, comments and
// processing instructions.
class Reader {
public:
    explicit Reader(std::string_view text) : t_(text) {}

    // Runs the parts of a document in their fixed order: what precedes the root, the root's start
    // tag, its content, what follows, then the end of the text. A Reader serves for one call,
    // since the cursor and the error are not reset.
    Result<GBondsInventory> document()
    {
        if (!prolog())
            return failure();
        if (at_end() || t_[i_] != '<')
            return fail("no root element");
        std::string root;
        Attributes attrs;
        bool empty = false;
        if (!start_tag(root, attrs, empty))
            return failure();
        // The root is checked before its content is read, so another kind of XML file is refused
        // by the name of its root and not by some later detail.
        const std::string_view local = local_name(root);
        if (!same_name(local, "Bond-Inventory") && !same_name(local, "Bond-List"))
            return Status::fail("The file is not a GBonds inventory: its root element is " +
                                ee::quoted(root) + ", not Bond-Inventory.");
        GBondsInventory inv;
        if (!empty && !children(root, inv))
            return failure();
        if (!misc())
            return failure();
        if (!at_end())
            return fail("more after the root element " + root + " ends");
        return inv;
    }

private:
    struct Attribute {
        std::string name;
        std::string value;
    };
    using Attributes = std::vector<Attribute>;

    bool at_end() const { return i_ >= t_.size(); }
    // At the end of the text substr gives an empty view, so the answer is false and no separate
    // test is needed. Beyond the end it would throw, so i_ must never pass t_.size().
    bool starts(std::string_view s) const { return t_.substr(i_, s.size()) == s; }
    void blanks()
    {
        while (!at_end() && is_blank(t_[i_]))
            ++i_;
    }
    // The line of pos, counted on from the last one asked for: the reader asks in text
    // order, so a whole inventory is counted once, not once per bond.
    std::size_t line_at(std::size_t pos)
    {
        // A position before the last one starts the count again from the top, so the answer is
        // right in any order and merely slower.
        if (pos < counted_to_) {
            counted_to_ = 0;
            line_ = 1;
        }
        line_ += static_cast<std::size_t>(std::count(t_.begin() + static_cast<std::ptrdiff_t>(counted_to_),
                                                     t_.begin() + static_cast<std::ptrdiff_t>(pos), '\n'));
        counted_to_ = pos;
        return line_;
    }
    // Keeps the first error, the one nearest the cause. It returns false in every case so that a
    // parsing method can record the error and fail in one return statement.
    bool set_error(std::string what)
    {
        if (error_.empty())
            error_ = "line " + std::to_string(line_at(std::min(i_, t_.size()))) + ": " + std::move(what);
        return false;
    }
    // Builds its message from error_, so it is meant for use after a parsing method has returned
    // false.
    Status failure() const { return Status::fail("The GBonds inventory cannot be read: " + error_ + "."); }
    Status fail(std::string what)
    {
        set_error(std::move(what));
        return failure();
    }

    // Skips up to and past the end mark, or fails when the text ends first.
    bool skip_past(std::string_view end, const char *what)
    {
        const std::size_t at = t_.find(end, i_);
        if (at == std::string_view::npos)
            return set_error(std::string(what) + " is not closed");
        i_ = at + end.size();
        return true;
    }

    // Comments, processing instructions and blanks, between elements.
    bool misc()
    {
        for (;;) {
            blanks();
            // Must be tested before "<!", which a comment also begins with.
            if (starts("<!--")) {
                if (!skip_past("-->", "a comment"))
                    return false;
            } else if (starts("<?")) {
                if (!skip_past("?>", "a processing instruction"))
                    return false;
            } else if (starts("<!")) {
                // With no declaration allowed, a document cannot define entities of its own, which
                // is why reference() knows just the predefined names and character numbers.
                return set_error("a document type declaration, which an inventory never has");
            } else {
                return true;
            }
        }
    }

    bool prolog() { return misc(); }

    bool name(std::string &out)
    {
        if (at_end() || !is_name_start(t_[i_]))
            return set_error("a name is expected");
        const std::size_t start = i_;
        while (!at_end() && is_name_char(t_[i_]))
            ++i_;
        out.assign(t_.substr(start, i_ - start));
        return true;
    }

    // An entity reference at i_ (on its "&"), decoded onto out.
    bool reference(std::string &out)
    {
        const std::size_t semi = t_.find(';', i_);
        // The longest useful reference, such as &#x10FFFF;, has its semicolon 9 places after the
        // "&". The limit of 12 stops a stray "&" from being paired with a semicolon further on in
        // the text.
        if (semi == std::string_view::npos || semi - i_ > 12)
            return set_error("an \"&\" that starts no entity reference");
        const std::string_view ref = t_.substr(i_ + 1, semi - i_ - 1);
        i_ = semi + 1;
        if (ref == "lt")
            out += '<';
        else if (ref == "gt")
            out += '>';
        else if (ref == "amp")
            out += '&';
        else if (ref == "quot")
            out += '"';
        else if (ref == "apos")
            out += '\'';
        else if (ref.size() > 1 && ref[0] == '#') {
            // &#65; and &#x41; both give "A": the second as 4 * 16 + 1 = 65. Just a lower-case x
            // marks hexadecimal, though the digits themselves may be of either case.
            const bool hex = ref[1] == 'x';
            std::uint32_t cp = 0;
            const std::string_view digits = ref.substr(hex ? 2 : 1);
            if (digits.empty())
                return set_error("the character reference &" + std::string(ref) + "; holds no number");
            for (char c : digits) {
                int d = c >= '0' && c <= '9'          ? c - '0'
                        : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                      : -1;
                // Testing cp before it is multiplied keeps the sum in 32 bits: from at most
                // 0x10FFFF, one more hexadecimal digit gives 0x10FFFFF at the highest. The range
                // check after the loop catches that value.
                if (d < 0 || cp > 0x10FFFF)
                    return set_error("the character reference &" + std::string(ref) + "; is no number");
                cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
            }
            // The range 0xD800 to 0xDFFF holds the surrogates, which are no characters and have no
            // valid UTF-8 form.
            if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
                return set_error("the character reference &" + std::string(ref) + "; names no character");
            append_utf8(out, static_cast<char32_t>(cp));
        } else {
            return set_error("the entity &" + std::string(ref) + "; is none XML knows");
        }
        return true;
    }

    // At "<": the start tag's name and attributes; empty when it ends "/>".
    bool start_tag(std::string &tag, Attributes &attrs, bool &empty)
    {
        ++i_;
        if (!name(tag))
            return false;
        for (;;) {
            // Remembered to tell whether blanks() moved. An attribute needs a blank before it, so
            // a="1"b="2" is refused, while "/>" and ">" may follow directly because they are
            // tested first.
            const std::size_t before = i_;
            blanks();
            if (at_end())
                return set_error("the tag " + tag + " is not closed");
            if (starts("/>")) {
                i_ += 2;
                empty = true;
                return true;
            }
            if (t_[i_] == '>') {
                ++i_;
                empty = false;
                return true;
            }
            if (before == i_)
                return set_error("a blank is expected before an attribute of " + tag);
            Attribute a;
            if (!name(a.name))
                return false;
            blanks();
            if (at_end() || t_[i_] != '=')
                return set_error("the attribute " + a.name + " has no \"=\"");
            ++i_;
            blanks();
            if (at_end() || (t_[i_] != '"' && t_[i_] != '\''))
                return set_error("the value of " + a.name + " is not in quotes");
            const char quote = t_[i_++];
            for (;;) {
                if (at_end())
                    return set_error("the value of " + a.name + " is not closed");
                const char c = t_[i_];
                if (c == quote) {
                    ++i_;
                    break;
                }
                if (c == '<')
                    return set_error("a \"<\" in the value of " + a.name);
                if (c == '&') {
                    // reference() has already moved past the semicolon, hence the continue. What
                    // it decodes is added as it is, so &#10; stays a line feed while a line feed
                    // typed into the value becomes a space.
                    if (!reference(a.value))
                        return false;
                    continue;
                }
                // Blanks of any kind in an attribute value are read as spaces.
                a.value += c == '\t' || c == '\r' || c == '\n' ? ' ' : c;
                ++i_;
            }
            // Compares names with their prefixes, so "denom" and "gbonds:denom" pass as two
            // attributes. child() drops the prefix, and the later one then wins.
            for (const Attribute &b : attrs)
                if (b.name == a.name)
                    return set_error("the attribute " + a.name + " is given twice");
            attrs.push_back(std::move(a));
        }
    }

    // The content of an element after its start tag, up to and past its end tag: its text
    // (for a Title), each child element read by its name.
    bool content(const std::string &tag, std::string *text, GBondsInventory *inv, int depth)
    {
        if (depth > kMaxDepth)
            return set_error("elements nested more than " + std::to_string(kMaxDepth) + " deep");
        for (;;) {
            if (at_end())
                return set_error("the element " + tag + " is not closed");
            const char c = t_[i_];
            if (c == '&') {
                // Decoded even when no text is wanted, so that a bad reference is reported
                // wherever it stands.
                std::string ref;
                if (!reference(ref))
                    return false;
                if (text)
                    *text += ref;
                continue;
            }
            if (c != '<') {
                if (text)
                    *text += c;
                ++i_;
                continue;
            }
            if (starts("</")) {
                i_ += 2;
                std::string end;
                if (!name(end))
                    return false;
                blanks();
                if (at_end() || t_[i_] != '>')
                    return set_error("the end tag of " + end + " is not closed");
                ++i_;
                // An exact comparison, prefix and case included: <gbonds:Bond> closed by </Bond>
                // or </gbonds:bond> is an error, although same_name would match the names.
                if (end != tag)
                    return set_error("the element " + tag + " ends with " + end);
                return true;
            }
            if (starts("<!--")) {
                if (!skip_past("-->", "a comment"))
                    return false;
                continue;
            }
            // Must come before the general "<!" test below. The 9 is the length of the opening
            // mark. What lies inside is copied as it is, so "&" and "<" have no special meaning
            // there.
            if (starts("<![CDATA[")) {
                i_ += 9;
                const std::size_t end = t_.find("]]>", i_);
                if (end == std::string_view::npos)
                    return set_error("a CDATA section is not closed");
                if (text)
                    *text += t_.substr(i_, end - i_);
                i_ = end + 3;
                continue;
            }
            if (starts("<?")) {
                if (!skip_past("?>", "a processing instruction"))
                    return false;
                continue;
            }
            if (starts("<!"))
                return set_error("a declaration inside the element " + tag);
            if (!child(text, inv, depth))
                return false;
        }
    }

    // A child element: a Bond or Title of the root is taken, anything else read and passed over.
    bool child(std::string *text, GBondsInventory *inv, int depth)
    {
        // Taken before start_tag moves the cursor, so a Bond spread over several lines is reported
        // by the line its tag begins on.
        const std::size_t line = line_at(i_);
        std::string tag;
        Attributes attrs;
        bool empty = false;
        if (!start_tag(tag, attrs, empty))
            return false;
        const std::string_view local = local_name(tag);
        if (inv && same_name(local, "Bond")) {
            GBondsBond b;
            b.line = line;
            for (Attribute &a : attrs) {
                const std::string_view n = local_name(a.name);
                // The flag keeps a missing attribute apart from one given as an empty string; the
                // string alone would look the same for both. Attributes with other names are
                // ignored.
                auto take = [&](std::string &field, bool &has) {
                    field = std::move(a.value);
                    has = true;
                };
                if (n == "series")
                    take(b.series, b.has_series);
                else if (n == "idate")
                    take(b.idate, b.has_idate);
                else if (n == "denom")
                    take(b.denom, b.has_denom);
                else if (n == "sn")
                    take(b.sn, b.has_sn);
            }
            inv->bonds.push_back(std::move(b));
            // A null inv goes down to nested content, so a Bond or Title inside this Bond, or
            // inside any other child of the root, is parsed and not taken.
            return empty || content(tag, nullptr, nullptr, depth + 1);
        }
        if (inv && same_name(local, "Title")) {
            // Clearing first means that with several titles the last one counts and their texts
            // are not run together.
            inv->title.clear();
            return empty || content(tag, &inv->title, nullptr, depth + 1);
        }
        // The text of a nested element is part of its parent's text, as a Title's is.
        return empty || content(tag, text, nullptr, depth + 1);
    }

    bool children(const std::string &root, GBondsInventory &inv) { return content(root, nullptr, &inv, 1); }

    // A view, not a copy: the text passed in must stay alive until document() has returned. The
    // inventory itself holds strings of its own.
    std::string_view t_;
    std::size_t i_ = 0;
    std::string error_;
    std::size_t counted_to_ = 0; // line_at: the text before it holds line_ - 1 line ends
    std::size_t line_ = 1;
};

// The encoding the XML declaration names, in lower case; empty when it names none.
std::string declared_encoding(std::string_view text)
{
    // The declaration counts only at the very start of the text, so a byte order mark must be
    // removed before this is called.
    if (text.substr(0, 5) != "<?xml")
        return {};
    const std::size_t end = text.find("?>");
    // Cut at the end of the declaration so that the word "encoding" in the body of the document is
    // not taken for it.
    const std::string decl(text.substr(0, end == std::string_view::npos ? text.size() : end));
    const std::size_t at = decl.find("encoding");
    if (at == std::string::npos)
        return {};
    // Either kind of quote may open the value, and the same kind must close it: encoding='UTF-8'
    // gives "utf-8".
    std::size_t q = decl.find_first_of("\"'", at);
    if (q == std::string::npos)
        return {};
    const std::size_t close = decl.find(decl[q], q + 1);
    if (close == std::string::npos)
        return {};
    return lower(decl.substr(q + 1, close - q - 1));
}

} // namespace

// A quick test of the first character that is not blank. It accepts any text that begins with "<",
// so whether it is an inventory is left to parse_gbonds_inventory.
bool looks_like_xml(std::string_view text)
{
    if (text.substr(0, kBom.size()) == kBom)
        text.remove_prefix(kBom.size());
    const std::size_t at = text.find_first_not_of(" \t\r\n");
    return at != std::string_view::npos && text[at] == '<';
}

Result<GBondsInventory> parse_gbonds_inventory(std::string_view text)
{
    if (text.substr(0, kBom.size()) == kBom)
        text.remove_prefix(kBom.size());
    const std::string encoding = declared_encoding(text);
    // Holds the converted text that the view points to afterwards. It must be declared out here:
    // inside the branch it would be destroyed before Reader runs.
    std::string converted;
    if (encoding == "iso-8859-1" || encoding == "latin1" || encoding == "iso_8859-1") {
        converted = latin1_to_utf8(text);
        text = converted;
    } else if (!encoding.empty() && encoding != "utf-8" && encoding != "utf8" && encoding != "us-ascii" &&
               encoding != "ascii") {
        return Status::fail("The GBonds inventory is written in " + ee::quoted(encoding) +
                            ", which EeVault does not read: save it as UTF-8.");
    }
    // Also covers a file that names no encoding, which is taken as UTF-8. Reader relies on this
    // check, as it copies bytes from 0x80 up without looking at them.
    if (!is_utf8(text))
        return Status::fail("The GBonds inventory is not UTF-8 text, as its declaration says it is.");
    return Reader(text).document();
}

// Accepts blanks before either number and after the year, but none between the month and the
// slash: " 1/1990" gives 1 and 1990, and "1 /1990" is refused. month and year may be changed even
// when the result is false, so they are to be used after true alone.
bool parse_gbonds_idate(std::string_view idate, int &month, int &year)
{
    std::size_t i = 0;
    auto number = [&](int &v) {
        while (i < idate.size() && (idate[i] == ' ' || idate[i] == '\t'))
            ++i;
        const std::size_t start = i;
        v = 0;
        // Six digits are at most 999999, so v cannot overflow. A seventh digit is left unread and
        // makes the date fail, at the test for the slash or at the final test for the end of the
        // text.
        while (i < idate.size() && idate[i] >= '0' && idate[i] <= '9' && i - start < 6)
            v = v * 10 + (idate[i++] - '0');
        return i > start;
    };
    if (!number(month) || i >= idate.size() || idate[i] != '/')
        return false;
    ++i;
    if (!number(year))
        return false;
    while (i < idate.size() && (idate[i] == ' ' || idate[i] == '\t'))
        ++i;
    return i == idate.size() && month >= 1 && month <= 12 && year >= 1;
}

std::string gbonds_inventory_text(const std::string &title, const std::vector<GBondsOut> &bonds)
{
    // Escapes what would end a text or an attribute value in double quotes. An apostrophe can
    // stay, as no value here is put in single quotes. Other bytes are copied unchanged, so the
    // strings must already be UTF-8 to match the declaration.
    auto escaped = [](std::string_view s) {
        std::string out;
        out.reserve(s.size());
        for (char c : s) {
            switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
            }
        }
        return out;
    };
    constexpr const char *kEol = "\r\n";
    std::string out = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + kEol;
    out += std::string("<gbonds:Bond-Inventory xmlns:gbonds=\"") + kGBondsNamespace + "\">" + kEol;
    // An empty title writes no element at all, so on reading it is the same as a file without one.
    if (!title.empty())
        out += "  <gbonds:Title>" + escaped(title) + "</gbonds:Title>" + kEol;
    for (const GBondsOut &b : bonds) {
        // The month as GBonds writes it, in two places: " 1/1990".
        const std::string month = (b.issue_month < 10 ? " " : "") + std::to_string(b.issue_month);
        out += "  <gbonds:Bond series=\"" + escaped(b.series) + "\" idate=\"" + month + "/" +
               std::to_string(b.issue_year) + "\" denom=\"" + std::to_string(b.denom) + "\"";
        // A bond without a serial gets no sn attribute, so reading the file back leaves has_sn
        // unset instead of giving an empty serial.
        if (!b.serial.empty())
            out += " sn=\"" + escaped(b.serial) + "\"";
        out += std::string("/>") + kEol;
    }
    out += std::string("</gbonds:Bond-Inventory>") + kEol;
    return out;
}

} // namespace ee::exchange

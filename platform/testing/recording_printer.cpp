/*
 * Prints into memory instead of onto paper. A document is started, text is placed into one open
 * line of code points, and closing that line encodes it to UTF-8 and adds it to the last page of
 * the last document. The printing calls share that open line and the last document, so
 * begin_document must succeed before text, line ends, page breaks or end_document are accepted.
 * Planned failures are looked up by call number before anything is changed, and the reading
 * methods rebuild their result from the stored pages plus the line still open.
 */
#include "platform/testing/recording_printer.h"

#include <algorithm>

namespace ee::platform {

namespace {

// Columns count characters, so the open line is kept as code points; texts are UTF-8.
std::u32string decode(std::string_view s)
{
    std::u32string out;
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the number of continuation bytes; 9 marks a byte that
        // cannot start a character, so the test below turns it down.
        std::size_t extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 9;
        // The length test comes first, so a sequence cut off by the end of the text is never read
        // past it.
        bool good = extra <= 3 && i + extra < s.size();
        for (std::size_t k = 1; good && k <= extra; ++k)
            good = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        if (!good) { // a stray byte is one character
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for 1, 2 or 3 following
        // bytes. For C3 A9 that is 3, then (3 << 6) | 0x29 = 0xE9.
        char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        for (std::size_t k = 1; k <= extra; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

std::string encode(std::u32string_view s)
{
    std::string out;
    for (char32_t cp : s) {
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

const PrintError kNoDocument{kPrinterError, "Printer error: no document was started"};

} // namespace

void RecordingPrinter::reject_fonts(std::string text)
{
    rejecting_ = true;
    reject_text_ = std::move(text);
}

void RecordingPrinter::fail_text_at(int n, PrintError error)
{
    text_at_failure_ = {n, std::move(error)};
}
void RecordingPrinter::fail_end_line(int n, PrintError error)
{
    end_line_failure_ = {n, std::move(error)};
}
void RecordingPrinter::fail_new_page(int n, PrintError error)
{
    new_page_failure_ = {n, std::move(error)};
}
void RecordingPrinter::fail_end_document(int n, PrintError error)
{
    end_document_failure_ = {n, std::move(error)};
}

// Compares for equality, so a planned failure hits one call and the next goes through: with n = 2,
// calls 1 and 3 print and call 2 does not. An n of 0 or less never fires.
PrintError RecordingPrinter::check(Failure &f, int call) const
{
    if (f.at > 0 && call == f.at)
        return f.error;
    return {};
}

std::vector<std::string> RecordingPrinter::font_list()
{
    if (!is_available)
        return {};
    return fonts;
}

// Only the last document can be open. The pointer goes into documents_, so it must not be kept
// across a begin_document, which may move the elements.
RecordingPrinter::Document *RecordingPrinter::open_document()
{
    if (documents_.empty() || documents_.back().ended)
        return nullptr;
    return &documents_.back();
}

// A rejection set by reject_fonts wins over the font list and holds even when check_fonts is off.
// The name must match an entry exactly, case included.
PrintError RecordingPrinter::font_error(const std::string &font_name, int font_size) const
{
    if (rejecting_)
        return {kInvalidPropertyValue, reject_text_};
    if (check_fonts) {
        if (std::find(fonts.begin(), fonts.end(), font_name) == fonts.end())
            return {kInvalidPropertyValue,
                    "Invalid property value: the printer has no font \"" + font_name + "\""};
        if (font_size < 1 || font_size > 144)
            return {kInvalidPropertyValue, "Invalid property value: font size " + std::to_string(font_size) +
                                               " is outside 1 to 144"};
    }
    return {};
}

PrintError RecordingPrinter::check_font(const std::string &font_name, int font_size)
{
    ++check_font_calls;
    return font_error(font_name, font_size);
}

PrintError RecordingPrinter::begin_document(const std::string &font_name, int font_size)
{
    if (!is_available)
        return {kPrinterError, "Printer error: no printer is installed"};
    // Refusals come before any change, so a failed start leaves an earlier open document and its
    // line as they were.
    if (PrintError e = font_error(font_name, font_size); !e.ok())
        return e;
    // A document never ended still gets its last line before the new one takes its place.
    if (open_document())
        flush_line();
    Document d;
    d.font_name = font_name;
    d.font_size = font_size;
    // A document has a page from the start, which flush_line relies on when it takes pages.back().
    d.pages.emplace_back();
    documents_.push_back(std::move(d));
    line_.clear();
    line_open_ = false;
    return {};
}

PrintError RecordingPrinter::text_at(int column, std::string_view text)
{
    // Counted before the checks, so failed calls and calls without a document use up a number too.
    ++text_at_calls;
    if (auto e = check(text_at_failure_, text_at_calls); !e.ok())
        return e;
    if (!open_document())
        return kNoDocument;
    // Columns count from 1, and anything lower is taken as 1. "ab" at column 5 of an empty line
    // gives at = 4 and a line of 6 characters, the first four blank.
    std::size_t at = static_cast<std::size_t>(std::max(column, 1) - 1);
    std::u32string t = decode(text);
    if (line_.size() < at + t.size())
        line_.resize(std::max(line_.size(), at + t.size()), U' ');
    // Text placed before the end of what the line holds prints over it, as on paper.
    std::copy(t.begin(), t.end(), line_.begin() + static_cast<std::ptrdiff_t>(at));
    line_open_ = true;
    return {};
}

// An open line implies a document with a page, because line_open_ is set only after
// open_document() has found one.
void RecordingPrinter::flush_line()
{
    if (!line_open_)
        return;
    documents_.back().pages.back().push_back(encode(line_));
    line_.clear();
    line_open_ = false;
}

PrintError RecordingPrinter::end_line()
{
    ++end_line_calls;
    if (auto e = check(end_line_failure_, end_line_calls); !e.ok())
        return e;
    if (!open_document())
        return kNoDocument;
    line_open_ = true; // an end_line on an empty line gives an empty line
    flush_line();
    return {};
}

PrintError RecordingPrinter::new_page()
{
    ++new_page_calls;
    if (auto e = check(new_page_failure_, new_page_calls); !e.ok())
        return e;
    Document *d = open_document();
    if (!d)
        return kNoDocument;
    flush_line(); // an open line stays on the old page
    d->pages.emplace_back();
    return {};
}

PrintError RecordingPrinter::end_document()
{
    ++end_document_calls;
    if (auto e = check(end_document_failure_, end_document_calls); !e.ok())
        return e;
    Document *d = open_document();
    if (!d)
        return kNoDocument;
    // Text placed without a closing end_line is kept as the last line of the document.
    flush_line();
    d->ended = true;
    last_file_ = writes_file;
    return {};
}

std::vector<RecordingPrinter::Page> RecordingPrinter::pages() const
{
    std::vector<Page> out;
    for (const auto &d : documents_)
        for (const auto &p : d.pages)
            out.push_back(p);
    // The open line is added to the copy only, so looking at the pages midway does not close it.
    if (!out.empty() && line_open_)
        out.back().push_back(encode(line_));
    return out;
}

std::string RecordingPrinter::text() const
{
    std::string out;
    bool first = true;
    for (const auto &p : pages()) {
        // The break goes before each page but the first: pages holding "a" and "b" give
        // "a\n\f\nb\n", and an empty page still shows by its break.
        if (!first)
            out += "\f\n";
        first = false;
        for (const auto &l : p) {
            out += l;
            out += '\n';
        }
    }
    return out;
}

std::vector<std::string> RecordingPrinter::lines() const
{
    std::vector<std::string> out;
    for (const auto &p : pages())
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

void RecordingPrinter::reset()
{
    documents_.clear();
    last_file_.clear();
    line_.clear();
    line_open_ = false;
    text_at_calls = end_line_calls = new_page_calls = end_document_calls = lines_per_page_calls = 0;
    rejecting_ = false;
    reject_text_.clear();
    // An n of 0 in each failure switches it off.
    text_at_failure_ = end_line_failure_ = new_page_failure_ = end_document_failure_ = {};
}

} // namespace ee::platform

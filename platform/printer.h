#pragma once

// The printer as the reports use it: a font, lines of text placed at character columns of
// that font, page breaks and the end of the document.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ee::platform {

// Error number 380 is an invalid property value: a font name or size the printer rejects.
inline constexpr int kInvalidPropertyValue = 380;
// Error number 482 is the printer's own failure: it cannot be reached or cannot print.
inline constexpr int kPrinterError = 482;

struct PrintError {
    int number = 0; // 0 = no error
    std::string text;
    bool ok() const { return number == 0; }
};

class Printer {
public:
    virtual ~Printer() = default;
    // False when no printer can be reached (reading any property fails).
    virtual bool available() = 0;
    virtual std::vector<std::string> font_list() = 0;
    // What begin_document would say of this font and size, without starting anything: no
    // error, or 380 with the reason, as printing would give it.
    virtual PrintError check_font(const std::string &font_name, int font_size) = 0;
    // Starts a document in this font, or says why not (380 for a name or size the printer rejects).
    virtual PrintError begin_document(const std::string &font_name, int font_size) = 0;
    // Lines that fit on one page in the document's font.
    virtual int lines_per_page() = 0;
    // Text placed at a column (1 = left margin) of the current line; a column is the width
    // of one average character of the font.
    virtual PrintError text_at(int column, std::string_view text) = 0;
    virtual PrintError end_line() = 0;
    virtual PrintError new_page() = 0;
    // Ends the job and sends the pages to the printer.
    virtual PrintError end_document() = 0;
    // The file the last finished document was written to when the printer writes files (a
    // PDF writer, with no printer installed); empty when it went to a real printer.
    virtual std::filesystem::path last_document_file() const { return {}; }
    // True when the user closed the print preview of the last document without printing it.
    virtual bool last_document_closed() const { return false; }
};

} // namespace ee::platform

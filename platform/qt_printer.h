#pragma once

// The printer on Qt Print Support. Output goes to the system's default printer when
// there is one; otherwise a PDF file in the program directory takes its place, so that a
// machine without a printer can still print its reports. Columns are widths of the
// font's average character; lines are the font's line spacing apart.

#include "core/status.h"
#include "platform/printer.h"

#include <QFont>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QPainter;
class QPrinter;

namespace ee::platform {

class QtPrinter : public Printer {
public:
    enum class Destination {
        System, // the default printer, or a PDF file in the program directory when there is none
        Pdf,    // always the PDF file given
        None,   // no printer can be reached
    };

    QtPrinter(Destination destination, std::filesystem::path path);
    ~QtPrinter() override;
    QtPrinter(const QtPrinter &) = delete;
    QtPrinter &operator=(const QtPrinter &) = delete;

    bool available() override { return destination_ != Destination::None; }
    std::vector<std::string> font_list() override;
    PrintError check_font(const std::string &font_name, int font_size) override;
    PrintError begin_document(const std::string &font_name, int font_size) override;
    int lines_per_page() override;
    PrintError text_at(int column, std::string_view text) override;
    PrintError end_line() override;
    PrintError new_page() override;
    PrintError end_document() override;

    // The PDF file the last finished document was written to; empty when it went to a
    // printer or nothing was printed yet.
    std::filesystem::path last_document_file() const override { return last_pdf_; }
    // Where the next document goes, in words for a message: the printer's name or the PDF file.
    std::string destination_text() const;
    Destination destination() const { return destination_; }

private:
    struct Job;
    // The font a document in this name and size prints in, or why there is none.
    struct FontChoice {
        PrintError error;
        QFont font;
    };
    FontChoice font_of(const std::string &font_name, int font_size) const;
    std::filesystem::path next_pdf_path() const;
    void measure(QPrinter &printer);

    Destination destination_;
    std::filesystem::path path_; // the PDF file (Pdf) or the program directory (System)
    std::unique_ptr<Job> job_;
    std::filesystem::path last_pdf_;
    QFont font_;
    double column_width_ = 0;
    double line_height_ = 0;
    double ascent_ = 0;
    int lines_per_page_ = 0;
};

// The installed family that serves for a font name, or nothing. Names of the classic
// Windows fonts ("Courier", "Courier New", "Times New Roman", "Arial"...) map to
// installed fonts with the same metrics when the name itself is not installed.
std::optional<QString> resolve_font_family(const std::string &name);

// The printer the --printer option asks for: "none" (no printer reachable), "pdf:PATH"
// (always that PDF file; a relative PATH is taken from the current directory, so call
// this before changing it), "" or "system" (the default printer, or a PDF file in the
// program directory when there is none).
Result<std::unique_ptr<QtPrinter>> make_printer(std::string_view option,
                                                const std::filesystem::path &program_dir);

} // namespace ee::platform

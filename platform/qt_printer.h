#pragma once

// The printer on Qt Print Support. Output goes to the system's default printer when
// there is one; otherwise a PDF file in the program directory takes its place, so that a
// machine without a printer can still print its reports. Columns are widths of the
// font's average character; lines are the font's line spacing apart.

#include "platform/print_module.h"
#include "platform/printer.h"

#include <QFont>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QPainter;
class QPrinter;

namespace ee::platform {

// A text of a printed page at its line (from 0) and column (from 1).
struct PrintedText {
    int line = 0;
    int column = 1;
    std::string text;
};
using PrintedPage = std::vector<PrintedText>;

// What the user did in the print preview: closed it, printed, or saved a PDF file (file).
struct PreviewOutcome {
    enum class Kind { Closed, Printed, Saved };
    Kind kind = Kind::Closed;
    std::filesystem::path file;
    std::string error; // the printer's failure, when it could not print
};

class QtPrinter : public Printer {
public:
    // Shows the pages laid out for printer before anything is printed; paint draws them on
    // any printer (the preview's, the one chosen, a PDF file's) and says whether it could.
    using Paint = std::function<bool(QPrinter &)>;
    using Preview = std::function<PreviewOutcome(QPrinter &printer, const Paint &paint)>;

    using Destination = PrinterChoice::Destination;

    QtPrinter(Destination destination, std::filesystem::path path);
    explicit QtPrinter(const PrinterChoice &choice);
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

    // With a preview the System destination shows every document first (the preview
    // prints it, or saves it as a PDF file where the user chooses); Pdf never does.
    void set_preview(Preview preview) { preview_ = std::move(preview); }

    // The PDF file the last finished document was written to; empty when it went to a
    // printer or nothing was printed yet.
    std::filesystem::path last_document_file() const override { return last_pdf_; }
    bool last_document_closed() const override { return last_closed_; }
    Destination destination() const { return destination_; }

private:
    struct Job;
    // The font a document in this name and size prints in, or why there is none.
    struct FontChoice {
        PrintError error;
        QFont font;
    };
    FontChoice font_of(const std::string &font_name, int font_size) const;
    bool paint(const std::vector<PrintedPage> &pages, QPrinter &printer) const;
    bool previewing() const { return preview_ && destination_ == Destination::System; }
    std::filesystem::path next_pdf_path() const;
    void measure(QPrinter &printer);

    Destination destination_;
    std::filesystem::path path_; // the PDF file (Pdf) or the program directory (System)
    std::unique_ptr<Job> job_;
    std::filesystem::path last_pdf_;
    bool last_closed_ = false;
    Preview preview_;
    QFont font_;
    int lines_per_page_ = 0;
};

// The installed family that serves for a font name, or nothing. Names of the classic
// Windows fonts ("Courier", "Courier New", "Times New Roman", "Arial"...) map to
// installed fonts with the same metrics when the name itself is not installed.
std::optional<QString> resolve_font_family(const std::string &name);

} // namespace ee::platform

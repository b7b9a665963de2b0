#include "platform/qt_printer.h"

#include "core/file_io.h"

#include <QDateTime>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <system_error>

namespace ee::platform {

namespace {

PrintError printer_error(const std::string &what)
{
    return {kPrinterError, "Printer error: " + what};
}

const std::vector<std::pair<std::string, std::vector<QString>>> &substitutes()
{
    // Metric-compatible stand-ins, best first: a report laid out for Courier keeps its
    // columns in Nimbus Mono PS or Liberation Mono.
    static const std::vector<std::pair<std::string, std::vector<QString>>> table{
        {"courier",
         {"Nimbus Mono PS", "Liberation Mono", "Nimbus Mono L", "FreeMono", "Noto Mono", "DejaVu Sans Mono"}},
        {"courier new",
         {"Liberation Mono", "Nimbus Mono PS", "Nimbus Mono L", "FreeMono", "Noto Mono", "DejaVu Sans Mono"}},
        {"times new roman", {"Liberation Serif", "Nimbus Roman", "FreeSerif", "DejaVu Serif"}},
        {"times", {"Nimbus Roman", "Liberation Serif", "FreeSerif", "DejaVu Serif"}},
        {"arial", {"Liberation Sans", "Nimbus Sans", "FreeSans", "DejaVu Sans"}},
        {"helvetica", {"Nimbus Sans", "Liberation Sans", "FreeSans", "DejaVu Sans"}},
        {"ms sans serif", {"Liberation Sans", "Nimbus Sans", "DejaVu Sans"}},
    };
    return table;
}

// A family as its fonts name it: the font system lists a family that two foundries provide
// once for each, "Nimbus Mono PS [urw]" and "Nimbus Mono PS [UKWN]" (the Type 1 and the
// OpenType files of the URW fonts), and any of them is the family.
QString plain_family(const QString &listed)
{
    static const QRegularExpression foundry(R"(\s*\[[^\]]*\]$)");
    return QString(listed).remove(foundry);
}

std::optional<QString> installed_family(const QStringList &families, const QString &name)
{
    for (const QString &f : families)
        if (plain_family(f).compare(name, Qt::CaseInsensitive) == 0)
            return plain_family(f);
    return std::nullopt;
}

// The family the font system prints a family name in: itself for an installed font, another
// one for a name that only stands for a font ("Monospace", "Serif").
QString printed_family(const QString &family)
{
    QFont f(family);
    f.setStyleHint(QFont::TypeWriter, QFont::PreferMatch);
    return plain_family(QFontInfo(f).family());
}

std::string lower_ascii(std::string s)
{
    for (char &c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

} // namespace

struct QtPrinter::Job {
    std::unique_ptr<QPrinter> printer; // the pages are laid out for it
    std::vector<PrintedPage> pages;    // painted once the document ends
    std::filesystem::path pdf;         // empty when printing to a printer or previewing
    int line = 0;                      // line of the current page, from 0
};

std::optional<QString> resolve_font_family(const std::string &name)
{
    const QString wanted = QString::fromStdString(name).trimmed();
    if (wanted.isEmpty())
        return std::nullopt;
    const QStringList families = QFontDatabase::families();
    // A name that stands for a font is the font the system gives it, said as that font.
    if (auto f = installed_family(families, wanted))
        return printed_family(*f);
    const std::string key = lower_ascii(wanted.toStdString());
    for (const auto &[alias, candidates] : substitutes())
        if (alias == key)
            for (const QString &c : candidates)
                if (auto f = installed_family(families, c))
                    return f;
    for (const QString &c : QFont::substitutes(wanted))
        if (auto f = installed_family(families, c))
            return f;
    return std::nullopt;
}

QtPrinter::QtPrinter(Destination destination, std::filesystem::path path)
    : destination_(destination), path_(std::move(path))
{
}

QtPrinter::QtPrinter(const PrinterChoice &choice) : QtPrinter(choice.destination, choice.path) {}

QtPrinter::~QtPrinter() = default;

std::vector<std::string> QtPrinter::font_list()
{
    if (!available())
        return {};
    // Each installed family once, by its own name; names that only stand for another font
    // ("Monospace") are left out, as are the system's private ones.
    std::vector<std::string> fixed, proportional;
    QStringList seen;
    for (const QString &listed : QFontDatabase::families()) {
        const QString f = plain_family(listed);
        if (QFontDatabase::isPrivateFamily(listed) || seen.contains(f, Qt::CaseInsensitive) ||
            printed_family(f).compare(f, Qt::CaseInsensitive) != 0)
            continue;
        seen << f;
        (QFontDatabase::isFixedPitch(listed) ? fixed : proportional).push_back(f.toStdString());
    }
    std::vector<std::string> out;
    // The settings' default font goes first even where only its stand-in is installed.
    if (resolve_font_family("Courier") && !installed_family(QFontDatabase::families(), "Courier"))
        out.push_back("Courier");
    out.insert(out.end(), fixed.begin(), fixed.end());
    out.insert(out.end(), proportional.begin(), proportional.end());
    return out;
}

std::filesystem::path QtPrinter::next_pdf_path() const
{
    if (destination_ == Destination::Pdf)
        return path_;
    const std::string stamp = QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss").toStdString();
    std::filesystem::path p = path_ / ("eevault-report-" + stamp + ".pdf");
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(p, ec) && n < 1000; ++n)
        p = path_ / ("eevault-report-" + stamp + "-" + std::to_string(n) + ".pdf");
    return p;
}

void QtPrinter::measure(QPrinter &printer)
{
    const QFontMetricsF fm(font_, &printer);
    lines_per_page_ = std::max(int(std::floor(printer.height() / std::max(fm.lineSpacing(), 1.0))), 1);
}

PrintError QtPrinter::check_font(const std::string &font_name, int font_size)
{
    return font_of(font_name, font_size).error;
}

QtPrinter::FontChoice QtPrinter::font_of(const std::string &font_name, int font_size) const
{
    const auto family = resolve_font_family(font_name);
    if (!family)
        return FontChoice{{kInvalidPropertyValue,
                           "Invalid property value: no font named \"" + font_name + "\" is installed"},
                          QFont()};
    if (font_size < 1 || font_size > 144)
        return FontChoice{
            {kInvalidPropertyValue,
             "Invalid property value: font size " + std::to_string(font_size) + " is not between 1 and 144"},
            QFont()};
    // The font the document is printed in must be the one the setting names (or its
    // stand-in): should the font system offer another, the report would print in a font
    // nobody chose, so the name is refused as the printer refuses a font it has not.
    QFont font(*family, font_size);
    font.setStyleHint(QFont::TypeWriter, QFont::PreferMatch);
    const QString used = plain_family(QFontInfo(font).family());
    if (used.compare(*family, Qt::CaseInsensitive) != 0)
        return FontChoice{{kInvalidPropertyValue, "Invalid property value: the font \"" +
                                                      family->toStdString() + "\" for \"" + font_name +
                                                      "\" cannot be used (the font system offers \"" +
                                                      used.toStdString() + "\" in its place)"},
                          QFont()};
    return {{}, font};
}

PrintError QtPrinter::begin_document(const std::string &font_name, int font_size)
{
    if (!available())
        return printer_error("no printer is installed");
    const FontChoice chosen = font_of(font_name, font_size);
    if (!chosen.error.ok())
        return chosen.error;
    const QFont &font = chosen.font;
    if (job_) // a document left open by a failed report is finished before the next one
        end_document();

    auto job = std::make_unique<Job>();
    job->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrinter &printer = *job->printer;
    const QPrinterInfo info =
        destination_ == Destination::System ? QPrinterInfo::defaultPrinter() : QPrinterInfo();
    // With a preview, the user chooses where the pages go once they are laid out: on the
    // default printer's pages, or on Letter pages when there is none.
    if (info.isNull()) {
        if (!previewing()) {
            job->pdf = next_pdf_path();
            // By its type, before the printer opens it: a named pipe nobody reads would stop
            // the program for good.
            if (const char *what = not_a_file_at(job->pdf))
                return printer_error("cannot print to " + job->pdf.string() + ": it is " + what + ", not a file");
        }
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(job->pdf.string()));
        printer.setPageSize(QPageSize(QPageSize::Letter));
    } else {
        printer.setPrinterName(info.printerName());
    }
    printer.setDocName("EEVAULT");
    printer.setPageMargins(QMarginsF(0.5, 0.5, 0.5, 0.5), QPageLayout::Inch);
    job->pages.emplace_back();

    font_ = font;
    measure(printer);
    job_ = std::move(job);
    return {};
}

int QtPrinter::lines_per_page()
{
    if (!job_) {
        // Asked before a document: measure a page in the font of the last one.
        QPrinter probe(QPrinter::HighResolution);
        probe.setOutputFormat(QPrinter::PdfFormat);
        probe.setPageSize(QPageSize(QPageSize::Letter));
        probe.setPageMargins(QMarginsF(0.5, 0.5, 0.5, 0.5), QPageLayout::Inch);
        if (font_.family().isEmpty())
            font_ = QFont(resolve_font_family("Courier").value_or("Monospace"), 8);
        measure(probe);
    }
    return lines_per_page_;
}

PrintError QtPrinter::text_at(int column, std::string_view text)
{
    if (!job_)
        return printer_error("no document was started");
    if (job_->line >= lines_per_page_) { // past the bottom: the printer starts the next page itself
        if (auto e = new_page(); !e.ok())
            return e;
    }
    job_->pages.back().push_back({job_->line, std::max(column, 1), std::string(text)});
    return {};
}

PrintError QtPrinter::end_line()
{
    if (!job_)
        return printer_error("no document was started");
    ++job_->line;
    return {};
}

PrintError QtPrinter::new_page()
{
    if (!job_)
        return printer_error("no document was started");
    job_->pages.emplace_back();
    job_->line = 0;
    return {};
}

bool QtPrinter::paint(const std::vector<PrintedPage> &pages, QPrinter &printer) const
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.setFont(font_);
    painter.setPen(Qt::black);
    // Measured on the device painted, so that the preview, the printer and a PDF file all
    // place each column where the layout counted it.
    const QFontMetricsF fm(font_, &printer);
    const double column = fm.averageCharWidth();
    const double line = std::max(fm.lineSpacing(), 1.0);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0 && !printer.newPage())
            return false;
        for (const PrintedText &t : pages[i])
            painter.drawText(QPointF((t.column - 1) * column, t.line * line + fm.ascent()),
                             QString::fromUtf8(t.text.data(), qsizetype(t.text.size())));
    }
    return painter.end();
}

PrintError QtPrinter::end_document()
{
    if (!job_)
        return printer_error("no document was started");
    auto job = std::move(job_);
    last_pdf_.clear();
    last_closed_ = false;
    if (previewing()) {
        const PreviewOutcome o =
            preview_(*job->printer, [this, &job](QPrinter &on) { return paint(job->pages, on); });
        if (!o.error.empty())
            return printer_error(o.error);
        last_closed_ = o.kind == PreviewOutcome::Kind::Closed;
        last_pdf_ = o.file;
        return {};
    }
    if (!paint(job->pages, *job->printer))
        return printer_error("cannot print to " + (job->pdf.empty()
                                                       ? job->printer->printerName().toStdString()
                                                       : job->pdf.string()));
    if (!job->pdf.empty()) {
        std::error_code ec;
        if (std::filesystem::file_size(job->pdf, ec) == 0 || ec)
            return printer_error("the PDF file " + job->pdf.string() + " was not written");
    }
    last_pdf_ = job->pdf;
    return {};
}

} // namespace ee::platform

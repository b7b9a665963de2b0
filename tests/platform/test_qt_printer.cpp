/*
 * Checks the printer by printing small reports into a temporary folder and reading the PDF files
 * back as raw text. A document runs from begin_document() through text_at(), end_line() and
 * new_page() to end_document(), and printing calls made outside one give error 482. Most tests
 * make a QtPrinter for a PDF file directly, while those for the --printer option go through
 * make_printer(). What a machine has installed matters: tests skip where a font is missing or
 * where a default printer would really print.
 */
#include "platform/qt_printer.h"
#include "tests/support/temp_dir.h"

#include <QFontDatabase>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace ee::platform;

namespace {

// The names of the fonts a PDF file embeds or names (/BaseFont and /FontName entries),
// without the six-letter tag of a subset ("ABCDEF+NimbusMonoPS-Regular").
QStringList pdf_font_names(const std::string &pdf)
{
    // The subset tag is matched outside the group, so "/BaseFont /ABCDEF+NimbusMonoPS-Regular"
    // yields "NimbusMonoPS-Regular". The name ends at a blank or at one of PDF's delimiters.
    static const QRegularExpression name(R"(/(?:BaseFont|FontName)\s*/(?:[A-Z]{6}\+)?([^\s/<>\[\]()]+))");
    QStringList out;
    // Latin-1 turns each byte into one character, so the binary parts of the file do no harm; the
    // size is passed because those parts may hold NUL bytes.
    auto it = name.globalMatch(QString::fromLatin1(pdf.data(), qsizetype(pdf.size())));
    while (it.hasNext()) {
        const QString n = it.next().captured(1);
        // A font may turn up under both keys, and is listed once.
        if (!out.contains(n))
            out << n;
    }
    return out;
}

int pdf_pages(const std::string &pdf)
{
    // The last class keeps out "/Type /Pages", the node that groups the pages, which would
    // otherwise add to the count.
    static const QRegularExpression page(R"(/Type\s*/Page[^s])");
    return int(QString::fromLatin1(pdf.data(), qsizetype(pdf.size())).count(page));
}

// The printer the --printer option asks for, as the program makes it.
ee::Result<std::unique_ptr<QtPrinter>> make_printer(std::string_view option,
                                                    const std::filesystem::path &program_dir)
{
    ee::Result<PrinterChoice> choice = printer_choice(option, program_dir);
    // A refused option comes back as its status, so the caller finds the message in the result and
    // no printer is made.
    if (!choice)
        return choice.status();
    return std::make_unique<QtPrinter>(*choice);
}

} // namespace

class TestQtPrinter : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(dir.isValid()); }
    void courier_is_accepted();
    void prints_pages_to_the_pdf_file();
    void a_pdf_file_that_is_a_pipe_is_refused_without_waiting();
    void rejects_fonts_and_sizes_with_380_data();
    void rejects_fonts_and_sizes_with_380();
    void lines_per_page_follows_the_font_size();
    void every_listed_font_is_accepted();
    void long_output_runs_onto_a_new_page();
    void printing_without_a_document_is_an_error();
    void the_pdf_embeds_the_font_of_the_setting_data();
    void the_pdf_embeds_the_font_of_the_setting();
    void no_printer_is_not_available();
    void options_data();
    void options();
    void without_a_printer_the_report_goes_to_a_pdf_in_the_program_directory();

private:
    std::filesystem::path file(const char *name) const
    {
        return std::filesystem::path(dir.path().toStdString()) / name;
    }
    // One folder serves the whole class, not one for each test, so tests keep to file names of
    // their own. rejected.pdf above all must not be written by another test, since its absence is
    // checked.
    QTemporaryDir dir;
};

void TestQtPrinter::courier_is_accepted()
{
    const auto family = resolve_font_family("Courier");
    QVERIFY(family.has_value());
    QVERIFY(QFontDatabase::isFixedPitch(*family));
    QVERIFY(resolve_font_family("courier new").has_value());
    QVERIFY(!resolve_font_family("No Such Font Anywhere").has_value());
    QVERIFY(!resolve_font_family("   ").has_value());
}

void TestQtPrinter::prints_pages_to_the_pdf_file()
{
    QtPrinter p(QtPrinter::Destination::Pdf, file("out.pdf"));
    QVERIFY(p.available());
    // Kept in a variable so that the printer's own words appear when the check fails.
    const PrintError begun = p.begin_document("Courier", 8);
    QVERIFY2(begun.ok(), begun.text.c_str());
    QVERIFY(p.text_at(1, "Serial No.     Mon  Year   Denom").ok());
    QVERIFY(p.end_line().ok());
    QVERIFY(p.text_at(16, "MAY").ok());
    QVERIFY(p.new_page().ok());
    QVERIFY(p.text_at(1, "Müller").ok());
    QVERIFY(p.end_document().ok());

    QCOMPARE(p.last_document_file(), file("out.pdf"));
    const std::string pdf = ee::test::read_text(file("out.pdf"));
    QVERIFY(pdf.size() > 100);
    QVERIFY(pdf.starts_with("%PDF"));
    // One call of new_page() makes two pages; end_document() adds none.
    QCOMPARE(pdf_pages(pdf), 2);
}

// A named pipe nobody reads would stop the program for good when opened plainly.
void TestQtPrinter::a_pdf_file_that_is_a_pipe_is_refused_without_waiting()
{
    QCOMPARE(::mkfifo(file("pipe.pdf").c_str(), 0644), 0);
    QtPrinter p(QtPrinter::Destination::Pdf, file("pipe.pdf"));
    // The refusal has to come here, before any text is taken, and not at the end of the document.
    const PrintError begun = p.begin_document("Courier", 8);
    QVERIFY(!begun.ok());
    QVERIFY2(begun.text.find("it is a named pipe (FIFO), not a file") != std::string::npos, begun.text.c_str());
}

void TestQtPrinter::rejects_fonts_and_sizes_with_380_data()
{
    QTest::addColumn<QString>("font");
    QTest::addColumn<int>("size");
    // Each row has one fault: the font rows use a size that is fine, and the size rows a font that
    // is fine.
    QTest::newRow("unknown font") << "Wingdongs Extra" << 8;
    QTest::newRow("empty name") << "" << 8;
    QTest::newRow("size 0") << "Courier" << 0;
    QTest::newRow("negative size") << "Courier" << -3;
    QTest::newRow("size 145") << "Courier" << 145;
}

void TestQtPrinter::rejects_fonts_and_sizes_with_380()
{
    QFETCH(QString, font);
    QFETCH(int, size);
    QtPrinter p(QtPrinter::Destination::Pdf, file("rejected.pdf"));
    // The check before a document (SAVE of the user options) says what printing says.
    const PrintError checked = p.check_font(font.toStdString(), size);
    // Must give the same number and the same text as check_font(), so that a setting refused here
    // was already refused when it was checked.
    const PrintError e = p.begin_document(font.toStdString(), size);
    QCOMPARE(checked.number, e.number);
    QCOMPARE(checked.text, e.text);
    QCOMPARE(e.number, kInvalidPropertyValue);
    QVERIFY(e.text.find("Invalid property value") != std::string::npos);
    // A refused document leaves no file behind, not even an empty one.
    QVERIFY(!std::filesystem::exists(file("rejected.pdf")));
    QCOMPARE(p.text_at(1, "x").number, 482); // nothing was started
}

void TestQtPrinter::lines_per_page_follows_the_font_size()
{
    QtPrinter p(QtPrinter::Destination::Pdf, file("lines.pdf"));
    QVERIFY(p.begin_document("Courier", 8).ok());
    // Read while the document is open, because the answer depends on the font and size it was
    // begun with.
    const int small = p.lines_per_page();
    QVERIFY(p.end_document().ok());
    QVERIFY(p.begin_document("Courier", 16).ok());
    const int large = p.lines_per_page();
    QVERIFY(p.end_document().ok());
    // A letter page less its margins is 10 inches: about 80 lines of 8 point type.
    QVERIFY2(small > 60 && small < 100, QByteArray::number(small));
    // Double the size gives half the lines. The 2 allows for rounding to whole lines: 81 and 40
    // lines differ by 1 and pass.
    QVERIFY(std::abs(small - 2 * large) <= 2);
}

void TestQtPrinter::every_listed_font_is_accepted()
{
    QtPrinter p(QtPrinter::Destination::Pdf, file("fonts.pdf"));
    const auto fonts = p.font_list();
    QVERIFY(!fonts.empty());
    QCOMPARE(QString::fromStdString(fonts.front()), QString("Courier"));
    // Each family once, by its own name: no foundry in brackets, no name standing for another.
    QVERIFY(std::find(fonts.begin(), fonts.end(), "Monospace") == fonts.end());
    // Every name offered has to work as a setting, both when it is checked and when it is printed
    // with. The same file is written anew for each font.
    for (const auto &f : fonts) {
        QVERIFY2(f.find('[') == std::string::npos, f.c_str());
        QCOMPARE(std::count(fonts.begin(), fonts.end(), f), 1);
        QVERIFY2(p.check_font(f, 10).ok(), f.c_str());
        const PrintError e = p.begin_document(f, 10);
        QVERIFY2(e.ok(), (f + ": " + e.text).c_str());
        QVERIFY(p.end_document().ok());
    }
}

void TestQtPrinter::long_output_runs_onto_a_new_page()
{
    QtPrinter p(QtPrinter::Destination::Pdf, file("long.pdf"));
    QVERIFY(p.begin_document("Courier", 12).ok());
    const int lines = p.lines_per_page();
    // Three lines more than fit, with no call of new_page(): if a page takes 50 lines, 53 are
    // printed, 50 on the first page and 3 on the second.
    for (int i = 0; i < lines + 3; ++i) {
        QVERIFY(p.text_at(1, std::to_string(i)).ok());
        QVERIFY(p.end_line().ok());
    }
    QVERIFY(p.end_document().ok());
    QCOMPARE(pdf_pages(ee::test::read_text(file("long.pdf"))), 2);
}

void TestQtPrinter::printing_without_a_document_is_an_error()
{
    QtPrinter p(QtPrinter::Destination::Pdf, file("none.pdf"));
    QCOMPARE(p.end_line().number, 482);
    QCOMPARE(p.new_page().number, 482);
    QCOMPARE(p.end_document().number, 482);
    // Unlike the printing calls, this one has an answer without a document too.
    QVERIFY(p.lines_per_page() > 0);
}

void TestQtPrinter::the_pdf_embeds_the_font_of_the_setting_data()
{
    QTest::addColumn<QString>("setting");
    QTest::newRow("Courier") << "Courier";
    QTest::newRow("Courier New") << "Courier New";
    QTest::newRow("Times New Roman") << "Times New Roman";
    QTest::newRow("DejaVu Sans Mono") << "DejaVu Sans Mono";
}

// The font of a printed report is the one its setting names, through the stand-ins of the
// classic names (Courier prints in Nimbus Mono PS where the URW fonts are installed); the
// PDF file names it, and no other font.
void TestQtPrinter::the_pdf_embeds_the_font_of_the_setting()
{
    QFETCH(QString, setting);
    // The test asks for the same resolution that it expects the printer to use, so the expected
    // name follows whatever this machine has installed.
    const auto family = resolve_font_family(setting.toStdString());
    if (!family)
        QSKIP("neither the font nor a stand-in for it is installed");
    // The font system lists the URW fonts once per foundry ("Nimbus Mono PS [urw]"); either
    // is Nimbus Mono PS, which Courier prints in wherever it is installed.
    const bool nimbus =
        !QFontDatabase::families().filter(QRegularExpression("^Nimbus Mono PS( \\[.*\\])?$")).isEmpty();
    // The exact family is demanded only where it is installed; elsewhere Courier may resolve to
    // another one.
    if (setting == "Courier" && nimbus)
        QCOMPARE(*family, QString("Nimbus Mono PS"));
    QtPrinter p(QtPrinter::Destination::Pdf, file("font.pdf"));
    const PrintError begun = p.begin_document(setting.toStdString(), 10);
    QVERIFY2(begun.ok(), begun.text.c_str());
    QVERIFY(p.text_at(1, "Serial No.     Mon  Year   Denom   MAR 2019").ok());
    QVERIFY(p.end_document().ok());
    QCOMPARE(p.last_document_file(), file("font.pdf"));

    // Read after end_document(), when the file is complete. The rows share font.pdf, and each
    // checks it before the next one writes it.
    const QStringList fonts = pdf_font_names(ee::test::read_text(file("font.pdf")));
    QVERIFY2(!fonts.isEmpty(), "the PDF names no font");
    // "Nimbus Mono PS" is embedded as NimbusMonoPS-Regular, "DejaVu Sans Mono" as DejaVuSansMono.
    const QString wanted = QString(*family).remove(' ');
    // Comparing the start lets a style ending such as "-Regular" pass. Every name has to match, so
    // a single character drawn in a substitute font fails the test.
    for (const QString &f : fonts)
        QVERIFY2(f.startsWith(wanted, Qt::CaseInsensitive),
                 qPrintable("the PDF names " + fonts.join(", ") + ", not only " + wanted));
}

void TestQtPrinter::no_printer_is_not_available()
{
    auto made = make_printer("none", file(""));
    QVERIFY(made.is_ok());
    // The first star opens the result and the second the unique_ptr. The reference is good only as
    // long as made exists.
    QtPrinter &p = **made;
    QVERIFY(!p.available());
    QVERIFY(p.font_list().empty());
    // No printer is a valid choice, made without an error; it is the attempt to print that fails.
    QVERIFY(!p.begin_document("Courier", 8).ok());
}

void TestQtPrinter::options_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("destination");
    QTest::newRow("default") << "" << true << int(QtPrinter::Destination::System);
    QTest::newRow("system") << "system" << true << int(QtPrinter::Destination::System);
    QTest::newRow("none") << "none" << true << int(QtPrinter::Destination::None);
    QTest::newRow("pdf") << "pdf:/tmp/x.pdf" << true << int(QtPrinter::Destination::Pdf);
    // The destination of a refused option is not compared, so the 0 is only a filler.
    QTest::newRow("pdf without a file") << "pdf:" << false << 0;
    QTest::newRow("unknown") << "lpt1" << false << 0;
}

void TestQtPrinter::options()
{
    QFETCH(QString, option);
    QFETCH(bool, ok);
    QFETCH(int, destination);
    auto made = make_printer(option.toStdString(), file(""));
    // On a mismatch the test ends here, so the printer below is taken only from a result that has
    // one.
    QCOMPARE(made.is_ok(), ok);
    if (ok)
        QCOMPARE(int((*made)->destination()), destination);
    else
        QVERIFY(made.message().find(option.toStdString()) != std::string::npos);
}

void TestQtPrinter::without_a_printer_the_report_goes_to_a_pdf_in_the_program_directory()
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this machine has a default printer; the test would print on it");
    // This choice is the system printer, and no preview is set on it, so the report is written
    // without a window.
    auto made = make_printer("", file(""));
    QVERIFY(made.is_ok());
    QtPrinter &p = **made;
    QVERIFY(p.available());
    QVERIFY(p.begin_document("Courier", 8).ok());
    QVERIFY(p.text_at(1, "x").ok());
    QVERIFY(p.end_document().ok());
    const auto pdf = p.last_document_file();
    QCOMPARE(pdf.parent_path(), file("").parent_path());
    QVERIFY2(QRegularExpression(R"(^eevault-report-\d{8}-\d{6}\.pdf$)")
                 .match(QString::fromStdString(pdf.filename().string()))
                 .hasMatch(),
             pdf.c_str());
    QVERIFY(std::filesystem::file_size(pdf) > 0);

    // A second report within the same second gets a name of its own.
    QVERIFY(p.begin_document("Courier", 8).ok());
    // A document without any text still counts as a report and gets its file.
    QVERIFY(p.end_document().ok());
    QVERIFY(p.last_document_file() != pdf);
    // The first report must still be there, so the second did not replace it or move it.
    QVERIFY(std::filesystem::exists(pdf));
}

// Makes the application object before the tests run, which Qt's font database needs. The include
// after it brings in the moc output for a Q_OBJECT class declared in a .cpp file.
QTEST_MAIN(TestQtPrinter)
#include "test_qt_printer.moc"

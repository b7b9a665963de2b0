// eevault-cli: the program's files from the command line. The work is done by the
// eevault_cli library; this file only hands it the arguments and checks the output. Built
// with the windows, it also hands it the program's PDF printer, the PDF module
// (cli/pdf_module.h) loaded when a command first writes a PDF file: every other command runs
// without Qt.

#include "cli/commands.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#ifdef EEVAULT_CLI_PDF
#include "cli/pdf_module.h"
#include "platform/modules.h"

namespace {

// The PDF printer of the PDF module; ended tells main to end the module's Qt once the
// commands are done.
ee::cli::PdfPrinterMaker pdf_printer_maker(ee::cli::EndPdfPrinting &end)
{
    return [&end](const std::filesystem::path &file) -> ee::Result<std::unique_ptr<ee::platform::Printer>> {
        std::string why;
        const auto make = ee::platform::module_entry<ee::cli::MakePdfPrinter>(ee::cli::kPdfModule,
                                                                             ee::cli::kMakePdfPrinter, why);
        if (!make)
            return ee::Status::fail("No PDF file can be written: " + why);
        if (!end)
            end = ee::platform::module_entry<ee::cli::EndPdfPrinting>(ee::cli::kPdfModule, ee::cli::kEndPdfPrinting,
                                                                    why);
        std::unique_ptr<ee::platform::Printer> printer(make(file, why));
        if (!printer)
            return ee::Status::fail(why);
        return printer;
    };
}

} // namespace
#endif

int main(int argc, char **argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
#ifdef EEVAULT_CLI_PDF
    ee::cli::EndPdfPrinting end_pdf = nullptr;
    int rc = ee::cli::run(args, std::cout, std::cerr, pdf_printer_maker(end_pdf));
    if (end_pdf)
        end_pdf();
#else
    int rc = ee::cli::run(args, std::cout, std::cerr);
#endif
    // A full disk or a closed pipe must not pass for success.
    if (!std::cout.flush() && rc == ee::cli::kExitOk) {
        std::cerr << "eevault-cli: cannot write the output\n";
        return ee::cli::kExitRefused;
    }
    return rc;
}

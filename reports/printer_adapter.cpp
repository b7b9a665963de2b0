#include "reports/printer_adapter.h"

namespace ee::reports {

namespace {

SinkError from(const platform::PrintError &e)
{
    if (e.ok())
        return {};
    // Both sides give an invalid property value the same number, so the font hint follows.
    static_assert(platform::kInvalidPropertyValue == kInvalidPropertyValue);
    return SinkError{e.number, e.text};
}

} // namespace

SinkError PlatformReportPrinter::begin_document(const std::string &font_name, int font_size)
{
    return from(p_.begin_document(font_name, font_size));
}

SinkError PlatformReportPrinter::put(int column, std::string_view text)
{
    return from(p_.text_at(column, text));
}

SinkError PlatformReportPrinter::end_line()
{
    return from(p_.end_line());
}

SinkError PlatformReportPrinter::new_page()
{
    return from(p_.new_page());
}

SinkError PlatformReportPrinter::end_document()
{
    return from(p_.end_document());
}

} // namespace ee::reports

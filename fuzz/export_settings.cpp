// The export settings file as the export window reads it: what it reads it writes back the
// same way, the window takes it, and the export it sets up writes a file of the bonds.

#include "fuzz/fuzz_support.h"

#include "core/bond_file.h"
#include "core/rate_table.h"
#include "exchange/export_form.h"
#include "exchange/export_settings.h"
#include "exchange/export_writer.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace ee;
    using namespace ee::exchange;
    // No file of the layout is longer than 79 bytes and two texts of 32,767 bytes.
    auto s = decode_export_settings(fuzz::bytes_of(data, std::min<std::size_t>(size, 66000)));
    if (!s)
        return 0;
    const auto written = encode_export_settings(*s);
    // 79 bytes and the name (Windows-1252, at most 32,767 bytes).
    EE_FUZZ_CHECK(written.size() >= static_cast<std::size_t>(kExportSettingsFixedBytes) &&
                  written.size() <= static_cast<std::size_t>(kExportSettingsFixedBytes) + 0x7FFF);
    auto again = decode_export_settings(written);
    EE_FUZZ_CHECK(again.is_ok());
    EE_FUZZ_CHECK(encode_export_settings(*again) == written);

    // The window takes the settings, and the export they set up runs over a few bonds.
    BondList bonds;
    for (int i = 0; i < 3; ++i) {
        Bond b;
        b.serial = "C00000000" + std::to_string(i) + "EE   ";
        b.denom = i == 0 ? 50 : 1000;
        b.issue_month = 1 + 5 * i;
        b.issue_year = 1985 + 10 * i;
        b.record_no = i + 1;
        bonds.append(b);
    }
    RateTable rate;
    rate.resize(30);
    for (int y = 0; y < 30; ++y)
        for (int c = 0; c < kTableColumns; ++c)
            rate.set(y, c, 25.0f + static_cast<float>(y + c) / 8);
    rate.rate_last_issue_year = kFirstIssueYear + 29;
    const Period period = Period::starting(1995, 5);
    const ExportContext ctx{true, Date{1995, 7, 4}, period, ".", "FUZZ.BND"};
    ExportForm form = fresh_export_form(ctx);
    apply_export_settings(form, *s, ctx);
    const ExportSettings kept = export_settings_of(form);
    EE_FUZZ_CHECK(decode_export_settings(encode_export_settings(kept)).is_ok());
    if (!export_refusal(form, true)) {
        // An amount too large for its field refuses the export; any other text ends its lines.
        const FixedRates rates;
        const auto text = export_text(form, ExportSource{bonds, {rate, period, rates}, true});
        EE_FUZZ_CHECK(!text || text.value().empty() || text.value().back() == '\n');
    }
    return 0;
}

#pragma once

// The fixed texts of the maturity panel: the table of guaranteed minimum rates and
// maturity periods by issue date, the paragraph under it and the worked example.

#include <array>
#include <string>

namespace ee::options {

inline constexpr int kMaturityColumns = 5;
inline constexpr int kMaturityRows = 9;

extern const char *const kMaturityTitle; // "Guaranteed Minimum Rates for Series EE bonds"
extern const char *const kMaturityNote;  // "This table valid for Oct 1995 only."
extern const std::array<const char *, kMaturityColumns> kMaturityHeadings;
// Row by row; the last row leaves its last three cells empty.
extern const std::array<std::array<const char *, kMaturityColumns>, kMaturityRows> kMaturityTable;

// The explanation, its pieces joined as they stand (their spacing kept).
std::string maturity_paragraph();
std::string maturity_example();

} // namespace ee::options

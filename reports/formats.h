#pragma once

// The value formats of the reports. Every amount is formatted by core/money.h;
// these only pad to the report's widths (an amount out of range fills its width with stars).

#include "core/money.h"

#include <string>

namespace ee::reports {

std::string d6(int denom);     // "$#####" right-aligned in 6
std::string p10(Cents price);  // purchase price "$####.00" in 10
std::string v9(Cents amount);  // value cell "$#####.00" in 9
std::string t10(Cents amount); // total "$######.00" in 10
std::string s10(Cents amount); // sell price or interest "$#####.00" in 10
std::string y11(Cents amount); // year-to-date or total interest "$#####.00" in 11
inline const std::string kBlankCell(9, ' ');

// Blanks before the title of the value and interest reports for n selected months:
// (33 + 11n - 39) / 2 rounded half to even, 1 when negative (1, 2, 8, 14, 19, 24, 30).
int centring_blanks(int selected_months);

} // namespace ee::reports

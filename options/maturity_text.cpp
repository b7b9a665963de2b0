/*
 * Holds the maturity panel's wording as constants and joins its two longer passages on each call.
 * Nothing is calculated: the rates, periods and dates are literal text, so a change to one cell
 * does not carry over to the others or to the passages.
 */
#include "options/maturity_text.h"

namespace ee::options {

// The extern declarations in the header give these constants external linkage. A namespace-scope
// const is otherwise private to its file, and other files could not link to it.
const char *const kMaturityTitle = "Guaranteed Minimum Rates for Series EE bonds";
const char *const kMaturityNote = "This table valid for Oct 1995 only.";

// Heading c stands over cell c of each row in kMaturityTable, so both have to be reordered
// together.
const std::array<const char *, kMaturityColumns> kMaturityHeadings{
    "Issue Date", "Original Maturity Period", "Guaranteed Thru Current Maturity Period",
    "Date Next Extension Begins", "Life of Bond"};

// The texts keep their doubled blanks.
const std::array<std::array<const char *, kMaturityColumns>, kMaturityRows> kMaturityTable{{
    {"Jan. 1980-Oct. 1980", "11 years", "6.0%", "Jan.  2001-Oct. 2001", "30 years"},
    {"Nov. 1980-Apr. 1981", "9 years", "6.0%", "Nov. 1999-Apr. 2000", "30 years"},
    {"May  1981-Oct. 1982", "8 years", "6.0%", "May  1999-Oct. 2000", "30 years"},
    {"Nov. 1982-Feb. 1983", "10 years", "6.0%", "Nov. 2002-Feb. 2003", "30 years"},
    {"Mar.  1983-Oct. 1985", "10 years", "4.0%", "Mar. 2003-Oct.  2005", "30 years"},
    {"Nov. 1985-Oct. 1986", "10 years", "7.5%", "Nov. 1995-Oct. 1996", "30 years"},
    {"Nov. 1986-Feb. 1993", "12 years", "6.0%", "Nov. 1998-Feb. 2005", "30 years"},
    {"Mar. 1993-Apr. 1995", "18 years", "4.0%", "Mar. 2011-Apr. 2013", "30 years"},
    {"May 1995 and after", "Market-based rates", "", "", ""},
}};

std::string maturity_paragraph()
{
    // The first piece is made a std::string because two literals cannot be added with +. The
    // blanks at the ends of the pieces separate the sentences.
    return std::string("Savings bonds have two dates of maturity.  The first occurs ") +
           "when the bond roughly equals its face value when interest accrues at the " +
           "guaranteed minimum interest rate, or after 18 years, based on the current rate of 4%. " +
           " Savings bonds held for five years or more pay the semiannual average market rate " +
           "(85% of the rate paid on five-year Treasuries) or the guaranteed rate, whichever is " +
           "greater.  If market rates exceed the guaranteed rate, the bond could be equal to its " +
           "face value in less than 18 years.";
}

std::string maturity_example()
{
    return std::string(
               "For example, a bond issued in Nov, 1985 is currently earning 7.5% during Oct, 1995.") +
           "  In Nov, 1995 this bond may enter a new maturity period and start" + " earning 4% interest.";
}

} // namespace ee::options

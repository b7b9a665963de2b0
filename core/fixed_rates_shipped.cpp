#include "core/fixed_rates.h"

namespace ee {

// The fixed rates that reproduce every value the Treasury's savings bond value files of
// May 1992 to November 2020 publish for bonds issued from May 2005, one line per issue period
// in the layout of eevault.rts. They are derived from those files by the test
// FixedRatesFromTreasury.ShippedRatesAreTheDerivedOnes, which prints the lines to put here
// when they differ. Later periods, and extension rates, come from eevault.rts.
std::string_view shipped_fixed_rates_text()
{
    return "2005-05\t3.50\r\n"
           "2005-11\t3.20\r\n"
           "2006-05\t3.70\r\n"
           "2006-11\t3.60\r\n"
           "2007-05\t3.40\r\n"
           "2007-11\t3.00\r\n"
           "2008-05\t1.40\r\n"
           "2008-11\t1.30\r\n"
           "2009-05\t0.70\r\n"
           "2009-11\t1.20\r\n"
           "2010-05\t1.40\r\n"
           "2010-11\t0.60\r\n"
           "2011-05\t1.10\r\n"
           "2011-11\t0.60\r\n"
           "2012-05\t0.60\r\n"
           "2012-11\t0.20\r\n"
           "2013-05\t0.20\r\n"
           "2013-11\t0.10\r\n"
           "2014-05\t0.50\r\n"
           "2014-11\t0.10\r\n"
           "2015-05\t0.30\r\n"
           "2015-11\t0.10\r\n"
           "2016-05\t0.10\r\n"
           "2016-11\t0.10\r\n"
           "2017-05\t0.10\r\n"
           "2017-11\t0.10\r\n"
           "2018-05\t0.10\r\n"
           "2018-11\t0.10\r\n"
           "2019-05\t0.10\r\n"
           "2019-11\t0.10\r\n";
}

} // namespace ee

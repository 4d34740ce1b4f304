#include "pravik/regdb/tovrel/ar_range.h"

#include "pravik/regdb/tovrel/error_reporter.h"

bool cAR_RANGE::validate() const
{
    if (high < low) {
        TOVREL_ERROR(*this, "must be high:low where high >= low.\n");
        return false;
    }
    return true;
}

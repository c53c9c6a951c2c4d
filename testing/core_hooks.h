#pragma once

// Ways into the core that only tests take.

#include "calc/dewpoint.h"

// Step 11 alone, t1 = ts + d1, t2 = ts + d2, t3 = ts + d3 with a flag test after each,
// exactly as computeDewPoints ends. With real entries no sum can overflow, so this is
// how a failing sum is reached. The fault flags must be clear when it is called.
void formSums(double ts, double d1, double d2, double d3, DewPointResults& r);

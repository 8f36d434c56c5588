// Arbitrary Scala input: a scale, and after a NUL byte a keyboard map, parsed
// and made into a table of key frequencies.
#include "reliability/TuningChecks.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto problem = reliability::checkTuningInput (data, size);

    if (!problem.empty())
    {
        std::fprintf (stderr, "tuning check failed: %s\n", problem.c_str());
        std::abort();
    }

    return 0;
}

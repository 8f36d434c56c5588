// Regenerates the state and preset seeds of the fuzz corpus.
// Usage: velmora_fuzz_seeds <corpus folder>   (normally fuzz/corpus)
#include "FuzzTargets.h"

#include <cstdio>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }

    return fuzzing::writeSeeds (argv[1]);
}

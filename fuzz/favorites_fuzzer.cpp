// Arbitrary contents of "favorites.txt": loaded, mapped to preset indexes,
// saved, read back and toggled.
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    return fuzzing::runFavoritesFile (data, size);
}

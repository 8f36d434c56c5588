// Arbitrary contents of a ".velmora" file in the user preset folder: parsed by
// the preset reader, listed, recalled, saved again and recalled again.
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    return fuzzing::runUserPresetFile (data, size);
}

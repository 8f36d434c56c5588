// Hands arbitrary bytes to setStateInformation, as a host restoring a damaged
// or foreign session would. The seed corpus holds valid state blobs.
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    return fuzzing::runStateBlob (data, size);
}

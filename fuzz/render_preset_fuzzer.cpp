// Feeds preset file bytes through the renderer's --preset-file path: the file
// reader, the preset parser, the copy into the private data folder, and the
// processor that loads it from there.
#include "RenderFuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    return fuzzing::runRenderPresetFile (data, size);
}

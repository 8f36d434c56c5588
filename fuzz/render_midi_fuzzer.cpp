// Feeds MIDI file bytes to the renderer's MIDI reader (--midi): the file
// parser, the tempo map, the merge of the tracks and the length limit.
#include "RenderFuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    return fuzzing::runRenderMidiFile (data, size);
}

#pragma once

#include <juce_core/juce_core.h>

// The files of one fuzz target's seed corpus ("corpus") or of the inputs a
// fuzzer has reported ("regressions"), in name order. VELMORA_FUZZ_DIR is the
// repository's fuzz folder, defined by the test targets.
inline juce::Array<juce::File> fuzzInputsOf (const char* target, const char* kind)
{
    auto files = juce::File (VELMORA_FUZZ_DIR)
                     .getChildFile (kind)
                     .getChildFile (target)
                     .findChildFiles (juce::File::findFiles, false);
    files.sort();
    return files;
}

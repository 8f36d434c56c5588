#pragma once

#include "engine/ParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

// Every parameter's raw value, resolved once from the parameter tree by the rows
// of the parameter table. The processor owns one and shares it with its voices,
// so that the audio side reads the live values through plain pointers and nobody
// looks parameters up by name while the sound runs.
class ParameterPointers
{
public:
    explicit ParameterPointers (juce::AudioProcessorValueTreeState& parameters);

    // The raw value of the parameter with this identifier; the identifier must be
    // one of the table's.
    std::atomic<float>* get (const char* id) const noexcept;

    // The raw value of the table's row `index`.
    std::atomic<float>* atRow (int index) const noexcept { return values[(size_t) index]; }

private:
    std::array<std::atomic<float>*, params::kNumParameters> values {};
};

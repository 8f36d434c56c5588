#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The state a host would save of p now (getStateInformation's blob).
inline juce::MemoryBlock savedStateOf (juce::AudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

#pragma once

#include "engine/ParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// The parameter table (engine/ParameterTable.h) in JUCE's types, in
// registration order. Everything that names a parameter (voices, audio block,
// presets, state, editor) uses these IDs.
namespace params
{
struct ParameterSpec
{
    enum class Kind
    {
        floating,
        choice
    };

    juce::String id;
    juce::String name;
    Kind kind = Kind::floating;
    float start = 0.0f;
    float end = 1.0f;
    float interval = 0.0f;
    float skew = 1.0f;
    float defaultValue = 0.0f; // plain value; a choice's default index
    juce::StringArray choices;
};

// Every parameter in the order the host sees them.
const std::vector<ParameterSpec>& getParameterSpecs();

// "op" + (index + 1) + "_" + suffix, e.g. opParamId (0, "wave") == "op1_wave".
juce::String opParamId (int operatorIndex, const char* suffix);
} // namespace params

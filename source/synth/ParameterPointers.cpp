/*
 * Resolves the value pointer of each table row once, in row order, so that a lookup by identifier
 * comes down to the distance of its row from the table's start.
 */
#include "synth/ParameterPointers.h"

ParameterPointers::ParameterPointers (juce::AudioProcessorValueTreeState& parameters)
{
    for (size_t i = 0; i < values.size(); ++i)
    {
        values[i] = parameters.getRawParameterValue (params::kParameterTable[i].id);
        jassert (values[i] != nullptr);
    }
}

std::atomic<float>* ParameterPointers::get (const char* id) const noexcept
{
    const auto* row = params::findParameterRow (id);
    jassert (row != nullptr);
    return row != nullptr ? values[(size_t) (row - params::kParameterTable.data())] : nullptr;
}

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The tooltips of the panel's parameter controls: what each control does comes
// from its row of the control table (the operator page's rows serve all four
// operators), its range and unit from the parameter, in the text form its knob
// shows, so the numbers always match. A row without a text still gets the
// parameter's name and range.
namespace controltooltips
{
// What the control does (its control table row's tooltip), or "".
juce::String describe (const juce::String& parameterID);

// "<what it does>\nRange: 1 ms to 5.00 s", or for a choice "<what it does>\nChoices:
// Sine, Triangle, Square, Saw". Without the parameter the range is the table's numbers.
juce::String tooltipFor (const juce::String& parameterID,
                         const juce::RangedAudioParameter* parameter = nullptr);
} // namespace controltooltips

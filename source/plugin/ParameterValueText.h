#pragma once

#include "engine/ParameterTable.h"

#include <juce_core/juce_core.h>

// How hosts show and type the value of a continuous parameter: the plain value
// in the unit of its table row, with that unit ("173 ms", "1.25 s", "18 kHz",
// "50%", "-1.9 dB", "+12.0 st", "-3.5 cents"), and the label hosts show beside
// it (the unit a bare typed number is read in).
namespace params
{
// The text of the plain value `value`; cut to `maximumLength` characters when
// that is positive.
juce::String valueToText (const ParameterRow& row, float value, int maximumLength = 0);

// The plain value a typed text means: a number, optionally followed by a unit
// of the row's kind ("ms" or "s", "Hz" or "kHz", "%", "dB"); a bare number is
// in the row's label unit. Not clamped to the range.
float textToValue (const ParameterRow& row, const juce::String& text);

// The unit label hosts show beside the value ("s", "Hz", "%", ...), empty for
// a unitless value or a choice.
juce::String unitLabel (Unit unit);
} // namespace params

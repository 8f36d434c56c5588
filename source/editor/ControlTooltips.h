#pragma once

#include <juce_core/juce_core.h>

// The tooltips of the panel's parameter controls, in one place: what each control
// does, by parameter ID (the operator page's controls by their suffix, the same for
// all four operators), with its range and unit taken from the parameter table, so
// the numbers always match the parameter. A control added to the control table
// without a text here still gets its name and range.
namespace controltooltips
{
// What the control does, or "" when the table has no text for it.
juce::String describe (const juce::String& parameterID);

// "<what it does>\nRange: 0.25 to 16 (times the note's frequency)", or for a choice
// "<what it does>\nChoices: Sine, Triangle, Square, Saw".
juce::String tooltipFor (const juce::String& parameterID);
} // namespace controltooltips

#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

// The text format of a user preset file: the header line, then one
// "parameter ID = plain value" line per parameter.
namespace presets
{
using ParameterValues = std::vector<std::pair<juce::String, float>>;

inline constexpr const char* kUserPresetHeader = "VelmoraPreset 1";
inline constexpr const char* kUserPresetExtension = ".velmora";

// True when lines starts with the header (trimmed). On success the
// assignments of the remaining lines are appended to values, in file order.
// Comments ("#"), empty lines, lines without "ID=value" and values whose
// number is too long to read (presets::readLeadingNumber) are skipped.
bool parseUserPresetLines (const juce::StringArray& lines, ParameterValues& values);

// Formats a plain value the way preset files store it: up to nine significant
// digits, no trailing zeros, always with a '.' as the decimal point.
juce::String formatPresetValue (float value);
} // namespace presets

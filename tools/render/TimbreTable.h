#pragma once

#include "timbre/TimbreFeatures.h"

#include <juce_core/juce_core.h>

#include <vector>

// The factory bank's features (source/timbre/FactoryTimbreTable.cpp): measured
// from the bank's renders and written as the source file that compiles them in.
namespace render
{
// Every factory preset measured on the probe, on `jobs` threads, in index order.
std::vector<timbre::Features> measureFactoryTimbre (int jobs);

// The text of FactoryTimbreTable.cpp for these features; its key is a hash of
// the rows, so it changes exactly when a measurement does.
juce::String timbreTableSource (const std::vector<timbre::Features>& bank);

// Writes text with "\n" line ends through a temporary file that replaces the
// target only once every byte has reached it.
bool writeSourceFile (const juce::File& file, const juce::String& text);

// FNV-1a of the text's UTF-8 bytes, as 16 hexadecimal digits.
juce::String contentHash (const juce::String& text);
} // namespace render

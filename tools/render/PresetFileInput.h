#pragma once

#include "PresetSetup.h"
#include "presets/UserPresetFormat.h"

// A preset file named on the command line (--preset-file): read, checked, put
// into the render's private data folder, and selected once the processor has
// read that folder.
namespace render
{
struct PresetFileSetup
{
    presets::ParameterValues values; // as the file sets them, in its order
    juce::File copy;                 // the file's copy in the data folder
};

// Reads a regular file of at most the preset size limit, checks that it is a
// preset file setting at least one parameter, and writes it into the data
// folder. Returns an empty string on success, otherwise a one-line reason.
juce::String preparePresetFile (const juce::File& file, ScopedDataFolder& folder,
                                PresetFileSetup& setup);

// The same for a file's bytes; `name` is how errors refer to it.
juce::String preparePresetData (const juce::MemoryBlock& bytes, const juce::String& name,
                                const juce::String& quotedPath, ScopedDataFolder& folder,
                                PresetFileSetup& setup);

// Loads the copy into a processor built on that data folder. Returns an empty
// string on success; an error when the processor did not take the file as a
// preset, so a preset file is never silently left unapplied.
juce::String selectPresetFile (FmSynthAudioProcessor& processor, const PresetFileSetup& setup,
                               const juce::String& quotedPath);

// At most this many digits in a number of a preset file; the program writes
// about ten.
inline constexpr int kMaxNumberDigits = 40;

// A decimal number and nothing else around it but white space: an optional
// sign, digits with an optional fraction, an optional exponent of at most three
// digits.
bool isPlainNumber (const juce::String& text);

// The text of a preset file's bytes: UTF-8, with any leading byte-order marks
// skipped, split into lines.
juce::StringArray presetFileLines (const juce::MemoryBlock& bytes);
} // namespace render

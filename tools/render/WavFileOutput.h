#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace render
{
// A 32-bit float WAV file that appears at its path only when complete: the
// samples go to a hidden temporary file beside it, which commit() moves into
// place. Without a commit the temporary file is deleted and an existing file at
// the path is left as it was.
class WavFileOutput
{
public:
    WavFileOutput (const juce::File& target, double sampleRate, int numChannels);

    // Empty when the file could be opened, otherwise a one-line reason.
    juce::String getError() const { return error; }

    bool write (const juce::AudioBuffer<float>& block, int numSamples);

    // Finishes the file and moves it to the target path. Returns an empty
    // string on success, otherwise a one-line reason.
    juce::String commit();

private:
    juce::File target;
    juce::TemporaryFile temp;
    std::unique_ptr<juce::AudioFormatWriter> writer;
    juce::String error;
};

// Writes a whole buffer to a WAV file the same way. Returns an empty string on
// success, otherwise a one-line reason.
juce::String writeWavFile (const juce::File& target, const juce::AudioBuffer<float>& audio,
                           double sampleRate);

// Replaces a file's contents as a whole (temporary file, then moved into place).
bool writeFileAtomically (const juce::File& target, const juce::MemoryBlock& data);
} // namespace render

#pragma once

#include "plugin/PluginProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <string>
#include <utility>
#include <vector>

// Helpers of the renderer tests: fresh folders, running the built executable,
// the two-note MIDI fixture, reading WAV files back, and driving a processor
// directly block by block.
namespace rendertest
{
// An empty folder of the running test under the build's test output folder.
juce::File freshFolder (const juce::String& name);

struct RunResult
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs velmora-render with args and HOME set to home, so it sees only the user
// presets a test puts there and cannot reach the real user's folder.
RunResult runRender (const std::vector<juce::String>& args, const juce::File& home);

// The same after shell commands (for example "ulimit -f 100; "), which end
// with a separator.
RunResult runRenderAfter (const std::string& shellPrefix, const std::vector<juce::String>& args,
                          const juce::File& home);

// The argument quoted for the shell.
std::string shellQuote (const juce::String& s);

// Where velmora-render looks for user presets under that home folder.
juce::File userPresetsFolderIn (const juce::File& home);

// A note at a time in seconds.
struct TimedNote
{
    int note;
    int velocity;
    double on;
    double off;
};

// The MIDI fixture: a tempo track (120 bpm, then 60 bpm from 1 s) and a note
// track with C4 from 0.5 s to 1 s and G4 from 1.5 s to 2 s.
std::vector<TimedNote> twoNoteFixtureNotes();
inline constexpr double kTwoNoteFixtureEndSeconds = 2.0;
void writeTwoNoteMidiFile (const juce::File& file);

struct Wav
{
    juce::AudioBuffer<float> audio;
    double sampleRate = 0.0;
    int bitsPerSample = 0;
    bool floatingPoint = false;
};

// Reads a WAV file; an empty buffer when it cannot be read.
Wav readWav (const juce::File& file);

// The processor driven by hand: output layout, prepareToPlay, the preset, the
// parameters, then the notes in blocks of blockSize for totalSamples.
juce::AudioBuffer<float> renderDirectly (int presetIndex,
                                         const std::vector<std::pair<juce::String, float>>& params,
                                         const std::vector<TimedNote>& notes, double sampleRate,
                                         int blockSize, int numChannels, int totalSamples);

// Index of the first mismatching sample (channel-major), or -1 when equal.
int firstDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b);

float gainOf (double db);
} // namespace rendertest

#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The velmora-render command line: what it asks for, and running it.
namespace render
{
struct CommandLine
{
    enum class Mode
    {
        help,
        listPresets,
        render,
        audition,
        similar,
        timbreTable
    };

    Mode mode = Mode::help;

    // Render
    juce::String preset;   // index or name; empty: every parameter at its default
    juce::File presetFile; // a .velmora file instead of a preset of the bank
    std::vector<std::pair<juce::String, juce::String>> params; // ID and value text, in order
    juce::File midiFile;
    juce::String phrase;
    double sampleRate = 48000.0;
    int blockSize = 512;
    double tailSeconds = -1.0; // below 0: until quiet
    bool mono = false;
    bool highQuality = false; // --quality high: voices oversampled 4, 8 or 16 times
    bool limiter = true;      // --limiter off: the output's safety stage bypassed
    juce::File scaleFile;     // --scl: a Scala scale instead of standard tuning
    juce::File mapFile;       // --kbm: its keyboard map (needs --scl)
    juce::File out;
    double maxLengthSeconds = 3600.0; // the longest render allowed, tail included

    // Audition
    juce::File auditionFolder;
    int jobs = 0; // 0: one per core

    // Similar presets: the preset (index or name) and how many to print
    juce::String similarTo;
    int count = 8;

    // The factory bank's feature table, written as a source file
    juce::File timbreTableFile;
};

// Reads the arguments (without the program name). Returns an empty string on
// success, otherwise a one-line reason.
juce::String parseCommandLine (const juce::StringArray& args, CommandLine& cl);

juce::String helpText();

// Each prints its results to stdout and a one-line error to stderr; the
// return value is the program's exit code.
int runListPresets();
int runRender (const CommandLine& cl);
int runAudition (const CommandLine& cl);
int runSimilar (const CommandLine& cl);
int runTimbreTable (const CommandLine& cl);
} // namespace render

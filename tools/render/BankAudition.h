#pragma once

#include "Measurements.h"
#include "Phrases.h"

#include <array>
#include <functional>
#include <vector>

// Rendering the factory bank, each preset on the phrase of its category, and
// the level statistics the bank is voiced by.
namespace render
{
inline constexpr double kAuditionSampleRate = 48000.0;
inline constexpr int kAuditionBlockSize = 512;

// The seven presets whose parameter lists are fixed as first published; they are
// reported beside the others but are not held to the level window.
inline constexpr std::array<int, 7> kFixedPresets { 0, 10, 20, 30, 40, 48, 56 };
bool isFixedPreset (int index);

// Every other preset's RMS level on its phrase stays within this many dB of the
// bank's median, and its peak at the default master volume at or below kHotPeakDb.
inline constexpr double kLevelWindowDb = 4.0;
inline constexpr double kHotPeakDb = 6.0;
// ... and its integrated loudness (BS.1770) within this many LU of the median loudness of
// those presets (the fixed seven left out).
inline constexpr double kLoudnessWindowLu = 2.5;

struct PresetAudition
{
    int index = 0;
    juce::String name;
    juce::String category;
    const Phrase* phrase = nullptr;
    PhraseTiming timing;
    juce::AudioBuffer<float> audio; // the render: the phrase and its tail until quiet
    Measurements measurements;
};

// Renders one factory preset on its category's phrase with a new processor at
// 48 kHz in 512-sample blocks, with the tail until quiet (at most
// kAuditionMaxQuietTailSeconds), through the output limiter unless limiter is
// false. The processor's data folder should point somewhere harmless (see
// ScopedDataFolder).
PresetAudition auditionPreset (int index, bool limiter = true);

// Auditions every factory preset on `jobs` threads, one processor per preset.
// onRendered runs on the worker thread for each preset while its audio is
// still there; the results come back in index order without the audio.
std::vector<PresetAudition>
auditionBank (int jobs, const std::function<void (const PresetAudition&)>& onRendered = {});

struct CategoryLevels
{
    juce::String category;
    double minDb = 0.0, maxDb = 0.0;
    int quietest = -1, loudest = -1; // preset indexes
};

struct LevelReport
{
    double medianDb = 0.0;                  // over the whole bank
    double voicedMedianDb = 0.0;            // over the presets held to the window
    std::vector<CategoryLevels> categories; // in bank order
    std::vector<int> outsideWindow;         // held presets more than kLevelWindowDb off the median
    std::vector<int> tooHot;                // held presets peaking above kHotPeakDb
    double loudnessMedianLufs = 0.0;        // over the presets held to the window
    double loudnessMinLufs = 0.0, loudnessMaxLufs = 0.0; // the same presets' range
    std::vector<int> outsideLoudness; // held presets more than kLoudnessWindowLu off its median
};

LevelReport makeLevelReport (const std::vector<PresetAudition>& bank);

// The categories in the order the bank first lists them.
std::vector<juce::String> bankCategories();
} // namespace render

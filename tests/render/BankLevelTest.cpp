// The factory bank's level window: every preset but the fixed seven plays its
// category's phrase within 4 dB (RMS) of the bank's median and within 2.5 LU of the
// median loudness, and none of them
// peaks above +6 dBFS at the default master volume. The fixed seven are
// reported, not held. A failure names each offending preset with its numbers,
// so whoever voices the bank sees at once what to change; the same numbers are
// in the gallery that velmora-render --audition writes.
#include "BankAudition.h"

#include <cmath>
#include <gtest/gtest.h>
#include <iostream>
#include <thread>

using namespace render;

namespace
{
juce::String describe (const PresetAudition& a, double median)
{
    const double offset = std::round ((a.measurements.rmsDb - median) * 10.0) / 10.0 + 0.0;
    return juce::String (a.index) + " " + a.name + " (" + a.category + ", " + a.phrase->name +
           " phrase): RMS " + juce::String (a.measurements.rmsDb, 1) + " dBFS, " +
           (offset >= 0.0 ? "+" : "") + juce::String (offset, 1) + " dB from the median, peak " +
           juce::String (a.measurements.peakDb, 1) + " dBFS";
}
} // namespace

TEST (FactoryBankLevels, VoicedPresetsWithinFourDbOfTheMedianAndNoneTooHot)
{
    const auto bank = auditionBank ((int) std::max (1u, std::thread::hardware_concurrency()));
    const auto report = makeLevelReport (bank);

    std::cout << "median RMS " << juce::String (report.medianDb, 1) << " dBFS over the bank ("
              << juce::String (report.voicedMedianDb, 1) << " without the fixed seven)\n";
    for (const auto& c : report.categories)
        std::cout << "  " << c.category << ": " << juce::String (c.minDb, 1) << " (" << c.quietest
                  << ") to " << juce::String (c.maxDb, 1) << " (" << c.loudest << ") dBFS\n";
    std::cout << "fixed presets, reported only:\n";
    for (int i : kFixedPresets)
        std::cout << "  " << describe (bank[(size_t) i], report.medianDb) << "\n";

    const PresetAudition* hottest = nullptr;
    for (const auto& a : bank)
        if (!isFixedPreset (a.index) &&
            (hottest == nullptr || a.measurements.peakDb > hottest->measurements.peakDb))
            hottest = &a;
    std::cout << "highest peak of the others: " << describe (*hottest, report.medianDb) << "\n";

    for (const auto& a : bank)
    {
        EXPECT_GT (a.measurements.rmsDb, -60.0) << "silent: " << describe (a, report.medianDb);

        if (isFixedPreset (a.index))
            continue;

        EXPECT_LE (std::abs (a.measurements.rmsDb - report.medianDb), kLevelWindowDb)
            << "outside the level window: " << describe (a, report.medianDb);
        EXPECT_LE (a.measurements.peakDb, kHotPeakDb)
            << "too hot: " << describe (a, report.medianDb);
    }
}

// Integrated loudness (BS.1770) on the phrases: every preset but the fixed seven within
// kLoudnessWindowLu of their median. RMS alone calls a sub bass level with a lead that sounds
// far louder, since the ear (and K-weighting) hears little of the lowest octaves.
TEST (FactoryBankLevels, VoicedPresetsWithinTheLoudnessWindow)
{
    const auto bank = auditionBank ((int) std::max (1u, std::thread::hardware_concurrency()));
    const auto report = makeLevelReport (bank);

    std::cout << "median loudness " << juce::String (report.loudnessMedianLufs, 1)
              << " LUFS, the voiced presets from " << juce::String (report.loudnessMinLufs, 1)
              << " to " << juce::String (report.loudnessMaxLufs, 1) << " LUFS ("
              << juce::String (report.loudnessMaxLufs - report.loudnessMinLufs, 1) << " LU)\n";

    for (const auto& a : bank)
    {
        if (isFixedPreset (a.index))
            continue;

        EXPECT_LE (std::abs (a.measurements.loudnessLufs - report.loudnessMedianLufs),
                   kLoudnessWindowLu)
            << a.index << " " << a.name << " (" << a.category
            << "): " << juce::String (a.measurements.loudnessLufs, 1) << " LUFS against the median "
            << juce::String (report.loudnessMedianLufs, 1);
    }
}

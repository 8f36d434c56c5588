// How every factory preset sounds, played once on its category's phrase at the
// default master volume (the bank audition of BankAudition.h, the phrases of
// Phrases.h): finite, audible and below +8 dBFS, and each category with its
// part (pads swell, keys, plucks and bells speak at once, bass sits low, bells
// ring high). The level window and the +6 dBFS bound of the voiced presets are
// held in BankLevelTest.cpp.
#include "BankAudition.h"

#include "presets/FactoryPresets.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace render;
using presets::kNumFactoryPresets;

namespace
{
bool allFinite (const juce::AudioBuffer<float>& audio)
{
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
    {
        const float* x = audio.getReadPointer (ch);

        if (!std::all_of (x, x + audio.getNumSamples(), [] (float s) { return std::isfinite (s); }))
            return false;
    }

    return true;
}

std::string describe (const PresetAudition& a)
{
    return (a.name + " (" + juce::String (a.index) + ", " + a.category + ", " + a.phrase->name +
            " phrase)")
        .toStdString();
}

class FactoryBankSound : public testing::Test
{
protected:
    // The whole bank once for the suite. The audio is gone when auditionBank
    // returns, so whether it was finite is noted while it is still there.
    static void SetUpTestSuite()
    {
        finite.assign ((size_t) kNumFactoryPresets, 0);
        bank = auditionBank ((int) std::max (1u, std::thread::hardware_concurrency()),
                             [] (const PresetAudition& a)
                             { finite[(size_t) a.index] = allFinite (a.audio) ? 1 : 0; });
    }

    static std::vector<PresetAudition> bank;
    static std::vector<char> finite; // one per preset, each written by one worker thread
};

std::vector<PresetAudition> FactoryBankSound::bank;
std::vector<char> FactoryBankSound::finite;

TEST_F (FactoryBankSound, EveryPresetPlaysFiniteAudibleAudioBelowPlusEightDbfs)
{
    // The output has no limiter. +8 dBFS at the default master is the sane
    // bound for every preset (Sub Boom's two unison sub carriers reach about
    // +6.6); the level window and the +6 dBFS bound for the voiced presets are
    // held by BankLevelTest.cpp. Audible is an RMS above -40 dBFS over the
    // phrase; the peak and finiteness cover the phrase and its tail until quiet.
    ASSERT_EQ (bank.size(), (size_t) kNumFactoryPresets);

    for (const auto& a : bank)
    {
        SCOPED_TRACE (describe (a));
        EXPECT_TRUE (finite[(size_t) a.index]);
        EXPECT_GT (a.measurements.rmsDb, -40.0) << "on its " << a.phrase->name << " phrase";
        EXPECT_LE (a.measurements.peakDb, 8.0);
    }
}

struct SoundRule
{
    const char* category;
    const char* rule;
    std::function<bool (const Measurements&)> holds;
};

// Attack is attackMs of Measurements.h: from the first note-on to the centre of
// the first 10 ms window within 3 dB of the first note's loudest, in 1 ms steps.
// A sound at full level from its first sample reads about 1 ms.
const SoundRule kSoundRules[] = {
    { "Pads", "reaches its level slowly (300 ms or more)",
      [] (const Measurements& m) { return m.attackMs >= 300.0; } },
    { "Keys", "speaks within 25 ms", [] (const Measurements& m) { return m.attackMs <= 25.0; } },
    { "Plucks", "speaks within 25 ms", [] (const Measurements& m) { return m.attackMs <= 25.0; } },
    { "Bells", "speaks within 25 ms", [] (const Measurements& m) { return m.attackMs <= 25.0; } },
    { "Bass", "keeps its energy low (spectral centroid below 1 kHz)",
      [] (const Measurements& m) { return m.centroidHz < 1000.0; } },
    { "Bells", "rings high (spectral centroid above 1 kHz)",
      [] (const Measurements& m) { return m.centroidHz > 1000.0; } },
};

TEST_F (FactoryBankSound, EachCategorySoundsItsPart)
{
    ASSERT_EQ (bank.size(), (size_t) kNumFactoryPresets);

    for (const auto& rule : kSoundRules)
    {
        int checked = 0;

        for (const auto& a : bank)
        {
            if (a.category != rule.category)
                continue;

            ++checked;
            const auto& m = a.measurements;
            EXPECT_TRUE (rule.holds (m)) << describe (a) << " " << rule.rule << ": attack "
                                         << m.attackMs << " ms, centroid " << m.centroidHz << " Hz";
        }

        EXPECT_GT (checked, 0) << "no " << rule.category << " preset to hold to: " << rule.rule;
    }
}
} // namespace

// What the factory bank must keep, measured on single notes of every preset:
// next to nothing below hearing, electric pianos that die away while held like
// struck tines and reeds, and no two presets that sound alike on the same note.
// Each failure names the presets and their numbers; the closest pairs and the
// largest sub-sonic shares are printed on every run.
#include "BankAudition.h"
#include "BankChecks.h"

#include "presets/FactoryPresets.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <thread>
#include <vector>

using namespace render;
using presets::kFactoryPresets;
using presets::kNumFactoryPresets;

namespace
{
constexpr double kRate = kAuditionSampleRate;

// Every preset plays middle C for kHoldSeconds and kTailSeconds after it.
constexpr int kCommonNote = 60;
constexpr double kHoldSeconds = 3.0;
constexpr double kTailSeconds = 1.0;
// The timbre is taken from the first kTimbreSeconds of the held note.
constexpr double kTimbreSeconds = 1.5;

// Energy below 20 Hz stays under this share of the whole note (the fixed seven
// of BankAudition.h are reported only).
constexpr double kMaxSubSonicShareDb = -40.0;

// Two presets differ by at least this timbre distance (BankChecks.h) on the
// common note. Calibrated on the bank as it once was: a Suitcase EP whose every
// knob sat within 0.15 of its travel from Vintage EP's measured 3.4 dB from it,
// and a Solar Pad that was Airy Strings in all but name 2.2 dB; presets that a
// listener tells apart at once measure about 4 dB and more.
constexpr double kMinTimbreDistanceDb = 3.75;

// The Keys presets that name a struck or plucked instrument (pianos, electric
// pianos, clavinets, harpsichord, music box), held, are at least kEpDecayDb under
// their peak after kEpDecaySeconds; the organs (12, 19, 77) sustain, and Analog
// Keys (82) is a synthesizer's keys. DX Rhodes keeps the list it was first
// published with, whose sustain levels hold it up; it is reported, not held.
const int kElectricPianos[] = { 10, 11, 13, 14, 15, 16, 17, 18, 74, 75, 76, 78, 79, 80, 81, 83 };
constexpr double kEpDecaySeconds = 8.0;
constexpr double kEpDecayDb = -20.0;

std::string nameOf (int index)
{
    return std::string (kFactoryPresets[(size_t) index].name) + " (" + std::to_string (index) + ")";
}

void forEachInParallel (int count, const std::function<void (int)>& work)
{
    std::atomic<int> next { 0 };
    auto run = [&]
    {
        for (int i = next++; i < count; i = next++)
            work (i);
    };
    const int jobs = (int) std::clamp (std::thread::hardware_concurrency(), 1u, 16u);
    std::vector<std::thread> threads;

    for (int t = 1; t < jobs; ++t)
        threads.emplace_back (run);

    run();

    for (auto& t : threads)
        t.join();
}

class FactoryBankCharacter : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        subSonic.assign ((size_t) kNumFactoryPresets, 0.0);
        timbre.assign ((size_t) kNumFactoryPresets, {});

        forEachInParallel (kNumFactoryPresets,
                           [] (int i)
                           {
                               const auto audio =
                                   renderPresetNote (i, kCommonNote, kHoldSeconds, kTailSeconds);
                               subSonic[(size_t) i] = subSonicShareDb (audio, kRate);

                               const int n = (int) std::lround (kTimbreSeconds * kRate);
                               juce::AudioBuffer<float> start (audio.getNumChannels(), n);

                               for (int ch = 0; ch < audio.getNumChannels(); ++ch)
                                   start.copyFrom (ch, 0, audio, ch, 0, n);

                               timbre[(size_t) i] = timbreFeatures (start, kRate);
                           });
    }

    static std::vector<double> subSonic;
    static std::vector<TimbreFeatures> timbre;
};

std::vector<double> FactoryBankCharacter::subSonic;
std::vector<TimbreFeatures> FactoryBankCharacter::timbre;

TEST_F (FactoryBankCharacter, KeepsNextToNothingBelowTwentyHertz)
{
    std::vector<int> order ((size_t) kNumFactoryPresets);

    for (int i = 0; i < kNumFactoryPresets; ++i)
        order[(size_t) i] = i;

    std::sort (order.begin(), order.end(),
               [] (int a, int b) { return subSonic[(size_t) a] > subSonic[(size_t) b]; });

    std::cout << "largest shares of energy below 20 Hz:\n";

    for (size_t k = 0; k < 6; ++k)
        std::cout << "  " << nameOf (order[k]) << ": "
                  << juce::String (subSonic[(size_t) order[k]], 1) << " dB\n";

    // The fixed seven keep the lists they were first published with; they are
    // reported above, not held.
    for (int i = 0; i < kNumFactoryPresets; ++i)
        if (!isFixedPreset (i))
        {
            EXPECT_LT (subSonic[(size_t) i], kMaxSubSonicShareDb)
                << nameOf (i) << " keeps " << subSonic[(size_t) i]
                << " dB of its energy below 20 Hz";
        }
}

TEST_F (FactoryBankCharacter, NoTwoPresetsSoundAlikeOnTheSameNote)
{
    struct Pair
    {
        int a, b;
        double distance;
    };

    std::vector<Pair> pairs;

    for (int a = 0; a < kNumFactoryPresets; ++a)
        for (int b = a + 1; b < kNumFactoryPresets; ++b)
            pairs.push_back ({ a, b, timbreDistance (timbre[(size_t) a], timbre[(size_t) b]) });

    std::sort (pairs.begin(), pairs.end(),
               [] (const Pair& x, const Pair& y) { return x.distance < y.distance; });

    std::cout << "closest pairs on note " << kCommonNote << ":\n";

    for (size_t k = 0; k < 8; ++k)
        std::cout << "  " << nameOf (pairs[k].a) << " ~ " << nameOf (pairs[k].b) << ": "
                  << juce::String (pairs[k].distance, 2) << " dB\n";

    for (const auto& p : pairs)
        EXPECT_GE (p.distance, kMinTimbreDistanceDb)
            << nameOf (p.a) << " and " << nameOf (p.b) << " sound alike: timbre distance "
            << p.distance << " dB";
}

TEST (FactoryBankStruckAndPluckedKeys, DieAwayWhileHeld)
{
    constexpr int count = (int) std::size (kElectricPianos);
    std::vector<double> after ((size_t) count);

    forEachInParallel (count,
                       [&] (int k)
                       {
                           const auto audio = renderPresetNote (kElectricPianos[k], kCommonNote,
                                                                kEpDecaySeconds + 0.5, 0.0);
                           after[(size_t) k] = levelAfterPeakDb (audio, kRate, kEpDecaySeconds);
                       });

    for (int k = 0; k < count; ++k)
    {
        const int index = kElectricPianos[k];
        std::cout << "  " << nameOf (index) << ": " << juce::String (after[(size_t) k], 1)
                  << " dB after " << kEpDecaySeconds << " s held"
                  << (isFixedPreset (index) ? " (fixed list, reported only)" : "") << "\n";

        if (!isFixedPreset (index))
        {
            EXPECT_LE (after[(size_t) k], kEpDecayDb)
                << nameOf (index) << " is only " << after[(size_t) k] << " dB under its peak "
                << kEpDecaySeconds << " s into a held note";
        }
    }
}
} // namespace

// The output limiter over the whole factory bank: every preset on its audition phrase and
// on a 16-note chord stays at or below 0 dBFS with the limiter on, and with it on the phrase
// comes out bit for bit as without it up to the first sample that crosses the threshold
// (wholly, for a preset that never does). The figures it prints are the peaks without and
// with the limiter.
#include "BankAudition.h"
#include "OfflineRender.h"
#include "fx/Limiter.h"
#include "presets/FactoryPresets.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <iostream>
#include <thread>

using namespace render;

namespace
{
// 16 notes from C2 up in minor thirds, held for two seconds, with a second of tail.
juce::AudioBuffer<float> renderChord (int presetIndex, bool limiter)
{
    RenderSettings settings;
    settings.sampleRate = kAuditionSampleRate;
    settings.blockSize = kAuditionBlockSize;
    settings.tailSeconds = 1.0;

    FmSynthAudioProcessor processor;
    processor.setLimiterEnabled (limiter);
    // The limiter switch is set before the processor is prepared and the preset is loaded after
    // it. Both renders of a pair take this same path, so the switch is the only difference between
    // them.
    prepareProcessor (processor, settings);

    // A negative index loads nothing and leaves the default patch, which the test uses for its
    // last two renders.
    if (presetIndex >= 0)
        processor.loadPreset (presetIndex);

    const int off = secondsToSamples (2.0, settings.sampleRate);
    juce::MidiBuffer midi;

    for (int k = 0; k < 16; ++k)
    {
        // The notes run from 36 to 36 + 3 * 15 = 81, all starting on sample 0, so their attacks
        // add up.
        midi.addEvent (juce::MidiMessage::noteOn (1, 36 + 3 * k, kPhraseVelocity), 0);
        midi.addEvent (juce::MidiMessage::noteOff (1, 36 + 3 * k), off);
    }

    // The note-offs are the last events, so the end handed over is their position and the tail
    // follows from there.
    return renderToBuffer (processor, midi, off, settings);
}

// The largest absolute sample of all channels; a buffer with no samples gives 0.
float peakOf (const juce::AudioBuffer<float>& audio)
{
    float peak = 0.0f;
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        peak = std::max (peak, audio.getMagnitude (ch, 0, audio.getNumSamples()));
    return peak;
}

// The first sample index at which any channel is above the threshold, or the length.
int firstOverThreshold (const juce::AudioBuffer<float>& audio)
{
    // Time is the outer loop, so the earliest crossing in either channel wins. A sample exactly at
    // the threshold doesn't count as over it.
    for (int i = 0; i < audio.getNumSamples(); ++i)
        for (int ch = 0; ch < audio.getNumChannels(); ++ch)
            if (std::abs (audio.getSample (ch, i)) > fx::Limiter::kThreshold)
                return i;
    return audio.getNumSamples();
}

// One per preset, filled by a single worker and read only after the threads are joined. Off and On
// tell whether the limiter ran; the two first... fields are sample indices, equal to the length
// when there is no such sample.
struct Result
{
    float phraseOff = 0, phraseOn = 0, chordOff = 0, chordOn = 0;
    int firstOver = 0, firstDifference = 0, phraseLength = 0;
};

double db (float gain)
{
    return gainToDb (gain);
}

// Takes a copy because it sorts. With an even count it returns the upper of the two middle values:
// of 128 values, the one at index 64.
double median (std::vector<double> v)
{
    std::sort (v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}
} // namespace

TEST (LimiterOverTheBank, NothingAboveZeroDbfsAndUnchangedBelowTheThreshold)
{
    // Sized before the threads start, so the vector never reallocates under them, and each worker
    // writes only to the elements whose index it drew; no lock is needed.
    std::vector<Result> results ((size_t) presets::kNumFactoryPresets);
    std::atomic<int> next { 0 };

    auto work = [&]
    {
        // The atomic increment hands each index to one thread only, and a thread that finishes
        // early simply draws the next one, which evens out presets of different cost.
        for (int i = next++; i < presets::kNumFactoryPresets; i = next++)
        {
            const auto off = auditionPreset (i, false);
            const auto on = auditionPreset (i, true);
            auto& r = results[(size_t) i];
            r.phraseOff = peakOf (off.audio);
            r.phraseOn = peakOf (on.audio);
            // Limits the comparison to samples that both renders have.
            r.phraseLength = std::min (off.audio.getNumSamples(), on.audio.getNumSamples());
            r.firstOver = firstOverThreshold (off.audio);
            r.firstDifference = r.phraseLength;

            for (int ch = 0; ch < 2; ++ch)
                for (int s = 0; s < r.phraseLength; ++s)
                    if (on.audio.getSample (ch, s) != off.audio.getSample (ch, s))
                    {
                        // The break ends the scan of this channel only, so the minimum over both
                        // is kept: a difference at 500 on the left and 480 on the right gives 480.
                        r.firstDifference = std::min (r.firstDifference, s);
                        break;
                    }

            r.chordOff = peakOf (renderChord (i, false));
            r.chordOn = peakOf (renderChord (i, true));
        }
    };

    std::vector<std::thread> threads;
    // Counts from 1 because the calling thread works too. hardware_concurrency may return 0, in
    // which case no thread is added and the loop runs here alone.
    for (unsigned t = 1; t < std::max (1u, std::thread::hardware_concurrency()); ++t)
        threads.emplace_back (work);
    work();
    // The results may be read only after these joins. The expectations also wait until then, so
    // they all run on the test's own thread.
    for (auto& t : threads)
        t.join();

    std::vector<double> chordOffDb, chordOnDb;
    int phraseOverBefore = 0, chordOverBefore = 0;

    for (int i = 0; i < presets::kNumFactoryPresets; ++i)
    {
        const auto& r = results[(size_t) i];
        const auto name = juce::String (presets::kFactoryPresets[(size_t) i].name);
        chordOffDb.push_back (db (r.chordOff));
        chordOnDb.push_back (db (r.chordOn));
        phraseOverBefore += r.phraseOff > 1.0f ? 1 : 0;
        chordOverBefore += r.chordOff > 1.0f ? 1 : 0;

        EXPECT_LE (r.phraseOn, 1.0f) << name << " on its phrase";
        EXPECT_LE (r.chordOn, 1.0f) << name << " on the chord";
        // The first changed sample may be the crossing itself but not an earlier one: with a
        // crossing at 5000, a change at 5000 passes and one at 4999 fails. A limiter that turned
        // down ahead of a peak would fail here.
        EXPECT_GE (r.firstDifference, r.firstOver)
            << name << ": the limiter changed a sample below the threshold";
        if (r.firstOver == r.phraseLength)
        {
            // firstDifference starts at the length and can only fall, so being equal to it means
            // that no sample of the phrase changed.
            EXPECT_EQ (r.firstDifference, r.phraseLength) << name;
        }
    }

    // The default patch is rendered for the report only; no expectation is made of it.
    const float defaultChordOff = peakOf (renderChord (-1, false));
    const float defaultChordOn = peakOf (renderChord (-1, true));

    std::cout << "presets over 0 dBFS without the limiter: " << phraseOverBefore
              << " on their phrase, " << chordOverBefore << " on the 16-note chord\n"
              << "16-note chord peak, median over the bank: "
              << juce::String (median (chordOffDb), 1) << " dBFS without, "
              << juce::String (median (chordOnDb), 2) << " dBFS with\n"
              << "default patch, 16-note chord: " << juce::String (db (defaultChordOff), 1)
              << " dBFS without, " << juce::String (db (defaultChordOn), 2) << " dBFS with\n";
    // A lookup by name for the report: a name that is not in the bank prints nothing and fails
    // nothing.
    for (const char* name : { "Sub Boom", "Saw Lead" })
        for (int i = 0; i < presets::kNumFactoryPresets; ++i)
            if (juce::String (presets::kFactoryPresets[(size_t) i].name) == name)
                std::cout << name << " phrase peak: "
                          << juce::String (db (results[(size_t) i].phraseOff), 1)
                          << " dBFS without, "
                          << juce::String (db (results[(size_t) i].phraseOn), 2) << " dBFS with\n";
}

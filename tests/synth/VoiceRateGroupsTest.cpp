// High quality's multi-rate rendering: each note runs in the rate group its
// pitch chooses, events split every group at the same host sample, a stolen
// note fades at the rate it was started at, and the groups reach the output
// aligned to the one latency the host is told.
#include "synth/VoiceRateGroups.h"
#include "engine/ParameterTable.h"
#include "support/AllocationCounter.h"
#include "support/ProcessorHarness.h"
#include "support/RandomNotes.h"
#include "synth/AllNotesSound.h"
#include "synth/FmVoice.h"
#include "synth/VelmoraSynthesiser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 480;
constexpr int kNumGroups = VoiceRateGroups::kNumGroups;

struct Note
{
    int number;
    int at; // host sample, inside a block
};

// One multi-rate FmVoice on the processor's parameters; the notes start at their
// host samples and are held. Returns each group's samples at its own rate.
std::array<std::vector<float>, kNumGroups>
renderGroups (FmSynthAudioProcessor& p, const std::vector<Note>& notes, int totalHostSamples)
{
    // The wheels at rest, as the processor holds them until MIDI moves them.
    const std::atomic<float> noBend { 0.0f }, noWheel { 0.0f };
    VelmoraSynthesiser synth;
    auto* voice = new FmVoice (p.getParameterPointers(), noBend, noWheel, p.getTuning().getTable());
    voice->setMultiRate (true);
    synth.addVoice (voice);
    synth.addSound (new AllNotesSound());
    synth.setCurrentPlaybackSampleRate (kRate);

    std::array<std::vector<float>, kNumGroups> out;
    std::array<std::vector<float>, kNumGroups> block;
    for (size_t g = 0; g < kNumGroups; ++g)
        block[g].resize ((size_t) (kBlock * VoiceRateGroups::kFactors[g]));

    juce::MidiBuffer midi;

    for (int pos = 0; pos < totalHostSamples; pos += kBlock)
    {
        midi.clear();
        for (const auto& n : notes)
            if (n.at >= pos && n.at < pos + kBlock)
                midi.addEvent (juce::MidiMessage::noteOn (1, n.number, (juce::uint8) 100),
                               n.at - pos);

        std::array<VelmoraSynthesiser::RateTarget, kNumGroups> targets {};
        for (size_t g = 0; g < kNumGroups; ++g)
        {
            std::fill (block[g].begin(), block[g].end(), 0.0f);
            targets[g] = { block[g].data(), VoiceRateGroups::kFactors[g], false };
        }

        synth.renderRateGroups (targets.data(), kNumGroups, midi, 0, kBlock);

        for (size_t g = 0; g < kNumGroups; ++g)
            out[g].insert (out[g].end(), block[g].begin(), block[g].end());
    }

    return out;
}

bool allZero (const std::vector<float>& x)
{
    return std::all_of (x.begin(), x.end(), [] (float v) { return v == 0.0f; });
}
} // namespace

TEST (VoiceRateGroups, TheFactorRisesWithThePitch)
{
    struct Case
    {
        int note;
        int factor;
    };
    for (const auto c :
         { Case { 36, 4 }, Case { 72, 4 }, Case { 78, 4 }, Case { 79, 8 }, Case { 84, 8 },
           Case { 90, 8 }, Case { 91, 16 }, Case { 96, 16 }, Case { 108, 16 } })
        EXPECT_EQ (
            VoiceRateGroups::factorForFrequency (440.0 * std::pow (2.0, (c.note - 69) / 12.0)),
            c.factor)
            << "note " << c.note;
}

// The rate holds the highest pitch a note reaches: a glide down starts in the rate of the
// pitch it comes from, a legato change up moves the sounding voice to the new note's rate,
// and a legato change down keeps the rate it has.
TEST (VoiceRateGroups, TheRateHoldsTheHighestPitchAGlideOrLegatoChangeReaches)
{
    struct Case
    {
        int mode;
        float glideSeconds;
        int first;
        int second;
        int factor; // of the voice once the second note has started
    };

    const Case cases[] = {
        { params::kLegato, 0.0f, 60, 96, 16 }, { params::kLegato, 0.1f, 60, 84, 8 },
        { params::kLegato, 0.1f, 96, 60, 16 }, { params::kLegato, 0.0f, 60, 72, 4 },
        { params::kMono, 0.1f, 96, 60, 16 },   { params::kMono, 0.0f, 96, 60, 4 },
        { params::kMono, 0.1f, 60, 96, 16 },   { params::kPoly, 0.1f, 96, 60, 16 },
        { params::kPoly, 0.0f, 96, 60, 4 },
    };

    for (const auto& c : cases)
    {
        ProcessorHarness h (kRate, kBlock);
        auto& p = *h.processor;
        h.set ("voice_mode", (float) c.mode);
        h.set ("glide_time", c.glideSeconds);
        h.set ("glide_mode", (float) params::kGlideAlways);

        const std::atomic<float> noBend { 0.0f }, noWheel { 0.0f };
        VelmoraSynthesiser synth;
        auto* voice =
            new FmVoice (p.getParameterPointers(), noBend, noWheel, p.getTuning().getTable());
        voice->setMultiRate (true);
        synth.addVoice (voice);
        synth.addSound (new AllNotesSound());
        synth.setCurrentPlaybackSampleRate (kRate);
        synth.setParameters (&p.getParameterPointers());

        synth.noteOn (1, c.first, 0.8f);
        synth.noteOn (1, c.second, 0.8f);
        EXPECT_TRUE (voice->getEngineVoice().isActive());
        EXPECT_EQ (voice->getRateFactor(), c.factor)
            << "mode " << c.mode << ", glide " << c.glideSeconds << ", " << c.first << " -> "
            << c.second;
    }
}

// A C7 (16x) stolen by a C4 (4x) in the middle of a block: the C7 goes on in
// the 16x group, exactly as alone, then fades there over 3 ms at 16 times the
// host rate to silence; the C4 starts at the same host sample in the 4x group
// and sounds exactly as it would alone; nothing reaches the 8x group.
TEST (VoiceRateGroups, AStolenNoteFadesInItsOwnGroupWhileTheNewOneStartsInItsGroup)
{
    ProcessorHarness h (kRate, kBlock);
    constexpr int kStealAt = 2 * kBlock + 123;
    constexpr int kTotal = 10 * kBlock;

    const auto stolen = renderGroups (*h.processor, { { 96, 0 }, { 60, kStealAt } }, kTotal);
    const auto oldAlone = renderGroups (*h.processor, { { 96, 0 } }, kTotal);
    const auto newAlone = renderGroups (*h.processor, { { 60, kStealAt } }, kTotal);

    EXPECT_TRUE (allZero (oldAlone[0]) && allZero (oldAlone[1])) << "C7 renders only at 16x";
    EXPECT_TRUE (allZero (newAlone[1]) && allZero (newAlone[2])) << "C4 renders only at 4x";
    EXPECT_TRUE (allZero (stolen[1]));

    // The new note, at 4x from host sample kStealAt.
    ASSERT_EQ (stolen[0], newAlone[0]);

    // The old note at 16x: untouched before the steal, under the half-cosine
    // fade during it, silent after it.
    const auto& s = stolen[2];
    const auto& o = oldAlone[2];
    const int start = kStealAt * 16;
    const int fade = (int) std::lround (FmVoice::kStealFadeSeconds * kRate * 16);

    for (int i = 0; i < start; ++i)
        ASSERT_EQ (s[(size_t) i], o[(size_t) i]) << "sample " << i;

    float oldPeak = 0.0f;
    for (int t = 0; t < fade; ++t)
    {
        const auto i = (size_t) (start + t);
        const float x = (float) (fade - 1 - t) / (float) fade;
        const float gain = 0.5f - 0.5f * std::cos (3.14159265358979f * x);
        ASSERT_NEAR (s[i], gain * o[i], 1.0e-6f) << "fade sample " << t;
        oldPeak = std::max (oldPeak, std::abs (o[i]));
    }
    EXPECT_GT (oldPeak, 0.05f) << "the old note must still be sounding when it is stolen";

    for (size_t i = (size_t) (start + fade); i < s.size(); ++i)
        ASSERT_EQ (s[i], 0.0f) << "sample " << i;
}

// The same note onset in each group arrives at the output delayed by exactly
// the latency reported to the host: the High render, shifted back by it,
// lines up with the Standard render (highest cross-correlation at lag 0).
TEST (VoiceRateGroups, EveryGroupIsDelayedByTheReportedLatency)
{
    constexpr int kNoteAt = 300; // inside the first block
    constexpr int kTotal = 8192;

    for (const int note : { 60, 84, 96 })
    {
        std::array<std::vector<float>, 2> renders;
        int latency = 0;

        for (int q = 0; q < 2; ++q)
        {
            ProcessorHarness h (kRate, 512);
            h.processor->setQuality (q == 1 ? FmSynthAudioProcessor::Quality::high
                                            : FmSynthAudioProcessor::Quality::standard);
            h.set ("filter_type", 0);
            for (const char* id : { "rev_mix", "dly_mix", "cho_mix" })
                h.set (id, 0.0f);

            const auto out = h.renderSamples (
                kTotal, 1,
                [&] (juce::MidiBuffer& midi, int pos)
                {
                    if (pos == 0)
                        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100),
                                       kNoteAt);
                });
            renders[(size_t) q].assign (out.getReadPointer (0), out.getReadPointer (0) + kTotal);
            if (q == 1)
                latency = h.processor->getLatencySamples();
        }

        ASSERT_GT (latency, 0);
        int bestLag = -1000;
        double best = -1.0;
        for (int lag = -8; lag <= latency + 8; ++lag)
        {
            double sum = 0.0;
            for (int i = 0; i < kTotal - latency - 16; ++i)
                if (i + lag >= 0)
                    sum += (double) renders[0][(size_t) i] * renders[1][(size_t) (i + lag)];
            if (sum > best)
            {
                best = sum;
                bestLag = lag;
            }
        }

        EXPECT_EQ (bestLag, latency) << "note " << note;
    }
}

// The allocation-free rule holds in High too, with notes across all three
// groups, steals between them, wheels and parameter moves.
TEST (VoiceRateGroups, HighQualityProcessBlockNeverAllocates)
{
    ProcessorHarness h (kRate, 512);
    auto& p = *h.processor;
    p.setQuality (FmSynthAudioProcessor::Quality::high);
    h.set ("filter_type", 1);
    h.set ("rev_mix", 0.4f);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    h.warmUp (buffer, midi);

    juce::Random rng (99);
    std::size_t allocations = 0;

    for (int block = 0; block < 300; ++block)
    {
        midi.clear();
        addRandomNotes (midi, rng, 8, 36, 72, 0.9f, 512);
        midi.addEvent (juce::MidiMessage::pitchWheel (1, rng.nextInt (16384)), rng.nextInt (512));
        if (block % 61 == 60)
            midi.addEvent (juce::MidiMessage::allNotesOff (1), 200);

        auto* param = p.getParameters()[rng.nextInt (p.getParameters().size())];
        param->setValue (rng.nextFloat());

        ScopedAllocationCounter counter;
        p.processBlock (buffer, midi);
        allocations += counter.count();
    }

    EXPECT_EQ (allocations, 0u);
}

// A stolen note fades out over 3 ms inside the voice that is stolen, while the
// new note starts at once and, once the fade is over, sounds exactly as it
// would in a voice that was free.
#include "support/ProcessorHarness.h"
#include "synth/AllNotesSound.h"
#include "synth/FmVoice.h"
#include "synth/VelmoraSynthesiser.h"

#include <cmath>
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 480;
constexpr int kStealAt = 2400; // a block start, so the framework handles it on time
constexpr int kTotal = 9600;

struct Note
{
    int number;
    int at;
};

// One FmVoice on the processor's parameters, with the notes started at their
// samples and held; the mono voice output.
std::vector<float> renderOneVoice (FmSynthAudioProcessor& p, const std::vector<Note>& notes)
{
    // The wheels at rest, as the processor holds them until MIDI moves them.
    const std::atomic<float> noBend { 0.0f }, noWheel { 0.0f };
    VelmoraSynthesiser synth;
    synth.addVoice (
        new FmVoice (p.getParameterPointers(), noBend, noWheel, p.getTuning().getTable()));
    synth.addSound (new AllNotesSound());
    synth.setCurrentPlaybackSampleRate (kRate);

    std::vector<float> out;
    juce::AudioBuffer<float> block (1, kBlock);
    juce::MidiBuffer midi;

    for (int pos = 0; pos < kTotal; pos += kBlock)
    {
        midi.clear();
        for (const auto& n : notes)
            if (n.at == pos)
                midi.addEvent (juce::MidiMessage::noteOn (1, n.number, (juce::uint8) 100), 0);

        block.clear();
        synth.renderNextBlock (block, midi, 0, kBlock);
        out.insert (out.end(), block.getReadPointer (0), block.getReadPointer (0) + kBlock);
    }

    return out;
}
} // namespace

TEST (StealFade, OldNoteFadesOverThreeMillisecondsAndTheNewOneIsUntouched)
{
    ProcessorHarness h (kRate, kBlock);
    const auto stolen = renderOneVoice (*h.processor, { { 60, 0 }, { 67, kStealAt } });
    const auto oldAlone = renderOneVoice (*h.processor, { { 60, 0 } });
    const auto newAlone = renderOneVoice (*h.processor, { { 67, kStealAt } });

    const int fade = (int) std::lround (FmVoice::kStealFadeSeconds * kRate);
    ASSERT_EQ (fade, 144);

    for (int i = 0; i < kStealAt; ++i)
        ASSERT_EQ (stolen[(size_t) i], oldAlone[(size_t) i]) << "sample " << i;

    // During the fade: the new note plus the old one, held on, under a
    // half-cosine from 1 to 0.
    float oldPeak = 0.0f;
    for (int t = 0; t < fade; ++t)
    {
        const auto i = (size_t) (kStealAt + t);
        const float x = (float) (fade - 1 - t) / (float) fade;
        const float gain = 0.5f - 0.5f * std::cos (3.14159265358979f * x);
        ASSERT_NEAR (stolen[i], newAlone[i] + gain * oldAlone[i], 1.0e-6f) << "fade sample " << t;
        oldPeak = std::max (oldPeak, std::abs (oldAlone[i]));
    }
    EXPECT_GT (oldPeak, 0.05f) << "the old note must still be sounding when it is stolen";

    for (int i = kStealAt + fade; i < kTotal; ++i)
        ASSERT_EQ (stolen[(size_t) i], newAlone[(size_t) i]) << "sample " << i;
}

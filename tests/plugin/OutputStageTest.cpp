// The processor's output stage: the limiter's setting in the saved state (on in a new
// instance, off for a state written before it existed, except in the standalone), a state
// without it rendering exactly what the processor rendered before the limiter, and the master
// gain gliding per sample instead of stepping at every block.
#include "support/ProcessorHarness.h"
#include "support/SavedState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace
{
// The state as a processor without the limiter setting wrote it.
juce::MemoryBlock withoutLimiterAttribute (const juce::MemoryBlock& blob)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    EXPECT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasAttribute ("limiter"));
    xml->removeAttribute ("limiter");
    juce::MemoryBlock out;
    juce::AudioProcessor::copyXmlToBinary (*xml, out);
    return out;
}

juce::MemoryBlock withLimiterAttribute (const juce::MemoryBlock& blob, const juce::String& value)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    xml->setAttribute ("limiter", value);
    juce::MemoryBlock out;
    juce::AudioProcessor::copyXmlToBinary (*xml, out);
    return out;
}

// A loud 12-note chord on the default patch, released after half a second.
void loudChord (juce::MidiBuffer& midi, int pos)
{
    for (int k = 0; k < 12 && pos == 0; ++k)
        midi.addEvent (juce::MidiMessage::noteOn (1, 40 + 4 * k, (juce::uint8) 110), 3);
    if (pos == 24064)
        midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);
}

float peakOf (const juce::AudioBuffer<float>& b)
{
    return std::max (b.getMagnitude (0, 0, b.getNumSamples()),
                     b.getMagnitude (1, 0, b.getNumSamples()));
}
} // namespace

TEST (OutputStage, LimiterSettingInTheSavedState)
{
    struct Case
    {
        const char* what;
        juce::AudioProcessor::WrapperType wrapper;
        const char* attribute; // nullptr: the attribute is absent
        bool before;           // the setting before the restore
        bool expected;
    };

    for (const auto& c : {
             Case { "absent, in a plug-in", juce::AudioProcessor::wrapperType_VST3, nullptr, true,
                    false },
             Case { "absent, in the standalone", juce::AudioProcessor::wrapperType_Standalone,
                    nullptr, false, true },
             Case { "On", juce::AudioProcessor::wrapperType_LV2, "On", false, true },
             Case { "Off", juce::AudioProcessor::wrapperType_Standalone, "Off", true, false },
             Case { "lower case, spaces", juce::AudioProcessor::wrapperType_VST3, " off ", true,
                    false },
             Case { "unknown text keeps the setting", juce::AudioProcessor::wrapperType_VST3,
                    "loud", false, false },
         })
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (c.wrapper);
        FmSynthAudioProcessor p;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        EXPECT_TRUE (p.isLimiterEnabled()) << c.what << ": a new instance has it on";

        const auto saved = savedStateOf (p);
        const auto blob = c.attribute == nullptr ? withoutLimiterAttribute (saved)
                                                 : withLimiterAttribute (saved, c.attribute);
        p.setLimiterEnabled (c.before);
        p.setStateInformation (blob.getData(), (int) blob.getSize());
        EXPECT_EQ (p.isLimiterEnabled(), c.expected) << c.what;

        // What is restored is saved again.
        const auto again = savedStateOf (p);
        auto xml = juce::AudioProcessor::getXmlFromBinary (again.getData(), (int) again.getSize());
        EXPECT_EQ (xml->getStringAttribute ("limiter"), c.expected ? "On" : "Off") << c.what;
    }
}

// A project saved before the limiter existed plays exactly as it did: a restored state
// without the attribute renders what a processor without the limiter renders, even where
// the limiter would have changed the samples.
TEST (OutputStage, OldStateWithoutTheLimiterRendersAsBefore)
{
    ProcessorHarness before;
    before.processor->setLimiterEnabled (false);
    const auto expected = before.renderSamples (48128, 2, loudChord);
    ASSERT_GT (peakOf (expected), 1.5f) << "the chord must be loud enough to be limited";

    ProcessorHarness limited;
    const auto onOutput = limited.renderSamples (48128, 2, loudChord);
    EXPECT_LE (peakOf (onOutput), 1.0f);

    ProcessorHarness source;
    const auto oldState = withoutLimiterAttribute (savedStateOf (*source.processor));
    ProcessorHarness restored;
    restored.processor->setStateInformation (oldState.getData(), (int) oldState.getSize());
    const auto actual = restored.renderSamples (48128, 2, loudChord);

    int mismatches = 0;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < expected.getNumSamples(); ++i)
            mismatches += actual.getSample (ch, i) != expected.getSample (ch, i) ? 1 : 0;
    EXPECT_EQ (mismatches, 0);
}

// Master automated as a host does it, one value per 512-sample block: the gain the output
// carries (the render divided by the same render at a fixed master) changes by a small
// fraction of the block's step from one sample to the next, instead of by the whole step at
// every block start; while master holds still, the samples are those of a processor that
// never moved it.
TEST (OutputStage, MasterGlidesWithoutSteps)
{
    constexpr int length = 56 * 512;
    auto organ = [] (juce::MidiBuffer& midi, int pos)
    {
        if (pos == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8) 100), 0);
    };

    auto renderWith = [&] (bool automate, float master = 0.8f)
    {
        ProcessorHarness h;
        h.processor->setLimiterEnabled (false);
        h.set ("master", master);
        return h.renderSamples (length, 2,
                                [&] (juce::MidiBuffer& midi, int pos)
                                {
                                    organ (midi, pos);
                                    // From block 8 to 24 master falls from 0.8 to 0.2 in
                                    // even steps, then holds.
                                    const int b = pos / 512;
                                    if (automate && b >= 8 && b <= 24)
                                        h.set ("master", 0.8f - 0.6f * (float) (b - 8) / 16.0f);
                                });
    };

    const auto fixed = renderWith (false);
    const auto moved = renderWith (true);
    const auto fixedLow = renderWith (false, 0.2f);

    // The glide has settled well within 24 blocks of the last change; from then on the
    // samples are exactly those of a processor whose master was always 0.2.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 48 * 512; i < length; ++i)
            ASSERT_EQ (moved.getSample (ch, i), fixedLow.getSample (ch, i)) << ch << ":" << i;

    const float blockStep = 0.6f / 16.0f;
    float largestChange = 0.0f;
    float previousGain = -1.0f;

    for (int i = 0; i < 40 * 512; ++i)
    {
        const float x = fixed.getSample (0, i);
        if (std::abs (x) < 0.02f)
        {
            previousGain = -1.0f;
            continue;
        }
        const float gain = 0.8f * moved.getSample (0, i) / x;
        if (previousGain >= 0.0f)
            largestChange = std::max (largestChange, std::abs (gain - previousGain));
        previousGain = gain;
    }

    std::cout << "largest gain change from one sample to the next: "
              << juce::String (20.0 * std::log10 (largestChange / 0.8f), 1)
              << " dB below the gain (a step per block is "
              << juce::String (20.0 * std::log10 (blockStep / 0.8f), 1) << " dB)\n";
    EXPECT_LT (largestChange, blockStep / 100.0f);
}

// The quality setting: Standard renders exactly what a processor that was
// never switched renders, High reports its latency, and the saved state keeps
// the choice (read leniently).
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

using Quality = FmSynthAudioProcessor::Quality;

namespace
{
// Plays the same preset and chord on any harness, so two results differ only through the
// processor's state. The notes start at sample 7. The release is sent only when a call comes with
// exactly position 12288, so a block size that skips it would leave the chord held to the end.
juce::AudioBuffer<float> playChord (ProcessorHarness& h)
{
    h.processor->loadPreset (48);
    return h.renderSamples (24000, 2,
                            [] (juce::MidiBuffer& midi, int pos)
                            {
                                if (pos == 0)
                                    for (int note : { 60, 64, 67, 84 })
                                        midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f),
                                                       7);
                                if (pos == 12288)
                                    midi.addEvent (juce::MidiMessage::allNotesOff (1), 100);
                            });
}
} // namespace

TEST (Quality, StandardFromASavedStateIsBitIdenticalToADefaultProcessor)
{
    ProcessorHarness plain;
    const auto expected = playChord (plain);

    ProcessorHarness source;
    source.processor->setQuality (Quality::standard);
    juce::MemoryBlock blob;
    source.processor->getStateInformation (blob);

    // This processor gets its quality only from the saved state, while the plain one above was
    // never given any.
    ProcessorHarness restored;
    restored.processor->setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_EQ (restored.processor->getLatencySamples(), 0);

    const auto again = playChord (restored);
    // Compared exactly, and the first differing sample ends the test instead of reporting
    // thousands.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < expected.getNumSamples(); ++i)
            ASSERT_EQ (again.getSample (ch, i), expected.getSample (ch, i)) << ch << ":" << i;
}

TEST (Quality, SavedStateKeepsTheChoiceAndReadsLeniently)
{
    struct Case
    {
        const char* stored; // nullptr: attribute absent
        Quality expected;
    };

    // The case of the letters does not matter, and an unknown or absent value means Standard.
    for (const auto& c : { Case { "High", Quality::high }, Case { "Standard", Quality::standard },
                           Case { "high", Quality::high }, Case { "Ultra", Quality::standard },
                           Case { nullptr, Quality::standard } })
    {
        ProcessorHarness source;
        source.processor->setQuality (Quality::high);
        juce::MemoryBlock blob;
        source.processor->getStateInformation (blob);
        // The state is XML in a binary wrapper, so it is unpacked, edited and packed again to
        // imitate states with other values.
        auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getStringAttribute ("quality"), "High");

        if (c.stored == nullptr)
            xml->removeAttribute ("quality");
        else
            xml->setAttribute ("quality", c.stored);

        juce::MemoryBlock edited;
        juce::AudioProcessor::copyXmlToBinary (*xml, edited);
        ProcessorHarness target;
        // Starting from High shows that a bad or absent value sets Standard, rather than leaving
        // the quality as it was.
        target.processor->setQuality (Quality::high);
        target.processor->setStateInformation (edited.getData(), (int) edited.getSize());
        EXPECT_EQ (target.processor->getQuality(), c.expected) << (c.stored ? c.stored : "absent");
        EXPECT_EQ (target.processor->getLatencySamples() > 0, c.expected == Quality::high);
    }
}

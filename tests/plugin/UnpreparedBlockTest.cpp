// A host may run audio blocks on a processor it never prepared. The block must come back (the
// effects have no delay lines yet) silent, with notes and effects on, and preparing afterwards
// gives a processor that plays.
#include "plugin/PluginProcessor.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

void setPlain (FmSynthAudioProcessor& processor, const juce::String& id, float value)
{
    auto* p = processor.getApvts().getParameter (id);
    ASSERT_NE (p, nullptr) << id;
    p->setValueNotifyingHost (p->convertTo0to1 (value));
}

TEST (UnpreparedBlock, ProcessBlockStaysSilentUntilPrepared)
{
    TempDataFolder dataFolder;
    auto processor = std::make_unique<FmSynthAudioProcessor>();

    for (const char* id : { "cho_mix", "dly_mix", "rev_mix" })
        setPlain (*processor, id, 1.0f);

    for (const int channels : { 2, 1 })
    {
        SCOPED_TRACE (channels);
        juce::AudioBuffer<float> buffer (channels, 256);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);

        for (int block = 0; block < 8; ++block)
        {
            buffer.clear();
            processor->processBlock (buffer, midi);
            midi.clear();

            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    ASSERT_EQ (buffer.getSample (ch, i), 0.0f);
        }
    }

    processor->setRateAndBufferSizeDetails (48000.0, 256);
    processor->prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);
    processor->processBlock (buffer, midi);
    EXPECT_GT (buffer.getMagnitude (0, 0, 256), 0.0f);
}

} // namespace

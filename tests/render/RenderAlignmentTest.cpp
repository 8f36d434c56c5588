// The renderer takes the processor's latency out of the file: a High quality render lines up
// with a Standard render of the same notes to the sample, and is as long.
#include "OfflineRender.h"
#include "presets/FactoryPresets.h"

#include <gtest/gtest.h>

using Quality = FmSynthAudioProcessor::Quality;

namespace
{
juce::AudioBuffer<float> renderNotes (int presetIndex, Quality q, int blockSize)
{
    render::RenderSettings settings;
    settings.blockSize = blockSize;
    settings.tailSeconds = 0.5;

    FmSynthAudioProcessor processor;
    processor.setQuality (q);
    render::prepareProcessor (processor, settings);
    processor.loadPreset (presetIndex);
    EXPECT_EQ (processor.getLatencySamples() > 0, q == Quality::high);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100), 301);
    midi.addEvent (juce::MidiMessage::noteOn (1, 55, (juce::uint8) 100), 9000);
    midi.addEvent (juce::MidiMessage::allNotesOff (1), 20000);
    return render::renderToBuffer (processor, midi, 20000, settings);
}

// The lag in samples (within +-maxLag) at which b best matches a.
int bestLag (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int maxLag)
{
    int best = 0;
    double bestScore = -1.0;
    for (int lag = -maxLag; lag <= maxLag; ++lag)
    {
        double score = 0.0;
        for (int i = maxLag; i < a.getNumSamples() - maxLag; ++i)
            score += (double) a.getSample (0, i) * b.getSample (0, i + lag);
        if (score > bestScore)
        {
            bestScore = score;
            best = lag;
        }
    }
    return best;
}
} // namespace

TEST (RenderAlignment, HighLinesUpWithStandardToTheSample)
{
    for (int blockSize : { 512, 3, 1000 })
        for (const char* name : { "Sub Boom", "DX Rhodes", "Saw Lead" })
        {
            int index = -1;
            for (int i = 0; i < presets::kNumFactoryPresets; ++i)
                if (juce::String (presets::kFactoryPresets[(size_t) i].name) == name)
                    index = i;
            ASSERT_GE (index, 0) << name;

            const auto standard = renderNotes (index, Quality::standard, blockSize);
            const auto high = renderNotes (index, Quality::high, blockSize);
            EXPECT_EQ (high.getNumSamples(), standard.getNumSamples()) << name << ", " << blockSize;
            EXPECT_EQ (bestLag (standard, high, 12), 0) << name << ", blocks of " << blockSize;
        }
}

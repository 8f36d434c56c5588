#pragma once

#include "plugin/PluginProcessor.h"
#include "support/TempDataFolder.h"

#include <cmath>
#include <functional>
#include <memory>

// A real processor in a temporary data folder, with helpers to set plain
// parameter values and to render blocks with MIDI.
struct ProcessorHarness
{
    TempDataFolder dataFolder; // first: the processor reads the data folder when it is built
    explicit ProcessorHarness (double sampleRate = 48000.0, int blockSize = 512)
        : processor (std::make_unique<FmSynthAudioProcessor>())
        , rate (sampleRate)
        , block (blockSize)
    {
        processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor->prepareToPlay (sampleRate, blockSize);
    }

    void set (const juce::String& id, float plainValue)
    {
        auto* p = processor->getApvts().getParameter (id);
        jassert (p != nullptr);
        p->setValueNotifyingHost (p->convertTo0to1 (plainValue));
    }

    float get (const juce::String& id) const
    {
        return processor->getApvts().getRawParameterValue (id)->load();
    }

    // One block, with a key of the on-screen keyboard pressed and released, to run before
    // counting allocations: first use in the framework (the keyboard state's event buffer)
    // may allocate.
    void warmUp (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
    {
        processor->getKeyboardState().noteOn (1, 40, 0.5f);
        processor->getKeyboardState().noteOff (1, 40, 0.0f);
        processor->processBlock (buffer, midi);
    }

    // Renders one block of numSamples into buffer with the given MIDI.
    void render (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
    {
        processor->processBlock (buffer, midi);
    }

    // Renders totalSamples in blocks; onBlock may add MIDI before each block
    // (its argument is the block's first sample index). Returns the audio.
    juce::AudioBuffer<float>
    renderSamples (int totalSamples, int numChannels = 2,
                   std::function<void (juce::MidiBuffer&, int)> onBlock = {})
    {
        juce::AudioBuffer<float> out (numChannels, totalSamples);
        juce::AudioBuffer<float> buffer (numChannels, block);
        juce::MidiBuffer midi;

        for (int pos = 0; pos < totalSamples; pos += block)
        {
            const int n = juce::jmin (block, totalSamples - pos);
            buffer.setSize (numChannels, n, false, false, true);
            midi.clear();

            if (onBlock)
                onBlock (midi, pos);

            processor->processBlock (buffer, midi);

            for (int ch = 0; ch < numChannels; ++ch)
                out.copyFrom (ch, pos, buffer, ch, 0, n);
        }

        return out;
    }

    static float rms (const juce::AudioBuffer<float>& b, int channel, int start = 0, int num = -1)
    {
        if (num < 0)
            num = b.getNumSamples() - start;
        double sum = 0.0;
        for (int i = 0; i < num; ++i)
            sum += (double) b.getSample (channel, start + i) * b.getSample (channel, start + i);
        return num > 0 ? (float) std::sqrt (sum / num) : 0.0f;
    }

    static bool allFinite (const juce::AudioBuffer<float>& b)
    {
        for (int ch = 0; ch < b.getNumChannels(); ++ch)
            for (int i = 0; i < b.getNumSamples(); ++i)
                if (!std::isfinite (b.getSample (ch, i)))
                    return false;
        return true;
    }

    // Frequency estimated from upward zero crossings in [start, start + num).
    static double zeroCrossingFrequency (const juce::AudioBuffer<float>& b, int channel, int start,
                                         int num, double sampleRate)
    {
        const float* d = b.getReadPointer (channel);
        double first = -1.0, last = -1.0;
        int crossings = 0;

        for (int i = start + 1; i < start + num; ++i)
        {
            if (d[i - 1] < 0.0f && d[i] >= 0.0f)
            {
                const double t = (i - 1) + (double) (-d[i - 1]) / (double) (d[i] - d[i - 1]);
                if (first < 0.0)
                    first = t;
                last = t;
                ++crossings;
            }
        }

        return crossings > 1 ? (crossings - 1) * sampleRate / (last - first) : 0.0;
    }

    std::unique_ptr<FmSynthAudioProcessor> processor;
    double rate;
    int block;
};

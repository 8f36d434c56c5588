/*
 * Lets a test write and read parameters in plain units, with no audio or saved state involved.
 * set() and get() work on the same value tree state, and the other overrides do nothing or give
 * fixed answers.
 */
#pragma once

#include "plugin/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

// A bare juce::AudioProcessor that holds the synth's parameters (or any other
// layout) and nothing else: no voices, no effects, no preset library of its
// own. The preset library is tested against it.
class ParameterHost : public juce::AudioProcessor
{
public:
    // The layout can only be moved, so it is taken by value and handed on. The null argument means
    // changes have no undo manager.
    explicit ParameterHost (juce::AudioProcessorValueTreeState::ParameterLayout layout =
                                FmSynthAudioProcessor::createParameterLayout())
        : state (*this, nullptr, "Host", std::move (layout))
    {
    }

    // The id must exist in the layout, since the parameter is used unchecked. convertTo0to1 snaps
    // the value to the parameter's range, so get() can return a slightly different number.
    void set (const juce::String& id, float plainValue)
    {
        auto* p = state.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (plainValue));
    }

    float get (const juce::String& id) const { return state.getRawParameterValue (id)->load(); }

    const juce::String getName() const override { return "Host"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

private:
    juce::AudioProcessorValueTreeState state;
};

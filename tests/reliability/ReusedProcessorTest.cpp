// The processor the fuzz targets reuse for every input: its reset leaves
// nothing of the input before, whatever that input set.
#include "reliability/InputChecks.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace
{
// A state that sets everything a state can hold: parameters, a user preset
// by name, the editor scale, High quality, a tuning, both A/B slots and a
// MIDI map.
juce::MemoryBlock stateSettingEverything (const TempDataFolder& data)
{
    data.writePreset ("Held.velmora", "VelmoraPreset 1\nop1_level=0.5\n");
    FmSynthAudioProcessor p;
    p.loadPreset (p.getNumPresets() - 1);
    p.getParameters()[3]->setValueNotifyingHost (0.9f);
    p.setEditorScale (1.4f);
    p.setQuality (FmSynthAudioProcessor::Quality::high);
    EXPECT_EQ (p.getTuning().load ("! t.scl\nfive\n5\n240.\n480.\n720.\n960.\n2/1\n", {}), "");
    p.toggleAbCompare();
    p.getParameters()[5]->setValueNotifyingHost (0.1f);
    EXPECT_TRUE (p.getMidiLearn().setMapping (74, 2));

    juce::MemoryBlock state;
    p.getStateInformation (state);
    return state;
}
} // namespace

TEST (ReusedProcessor, ResetLeavesNothingOfTheInputBefore)
{
    TempDataFolder data;
    const auto state = stateSettingEverything (data);
    reliability::ReusedProcessor reused;
    auto& p = reused.get();

    juce::MemoryBlock newState;
    p.getStateInformation (newState);

    p.setStateInformation (state.getData(), (int) state.getSize());
    ASSERT_TRUE (p.getTuning().isActive());
    ASSERT_EQ (p.getQuality(), FmSynthAudioProcessor::Quality::high);
    ASSERT_NE (p.getMidiLearn().getParameter (74), -1);
    EXPECT_EQ (reliability::findAudioProblem (p), "");

    EXPECT_EQ (reused.reset(), "");
    juce::MemoryBlock after;
    p.getStateInformation (after);
    EXPECT_EQ (after, newState);
    EXPECT_FALSE (p.getTuning().isActive());
    EXPECT_EQ (p.getMidiLearn().getParameter (74), -1);
    EXPECT_EQ (p.getPitchBendAmount(), 0.0f);

    // Nothing sounds on from the input before.
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);
    EXPECT_EQ (buffer.getMagnitude (0, 256), 0.0f);

    // The same checks pass on the reused processor as on a new one.
    EXPECT_EQ (reliability::checkStateBlob (state.getData(), state.getSize(), &reused), "");
    EXPECT_EQ (reliability::checkStateBlob (state.getData(), state.getSize()), "");
}

// Choice values that JUCE never writes (only hand-edited or third-party states
// and preset files carry them): a fractional or out-of-range number plays the
// choice JUCE's own conversion makes of it, the same from a state as from a
// preset file, and the state saved afterwards re-reads byte for byte.
#include "support/ProcessorHarness.h"
#include "support/SavedState.h"

#include <gtest/gtest.h>

namespace
{
// A saved state of a fresh processor with one parameter's value text replaced.
juce::String stateTextWith (const juce::String& id, const juce::String& valueText)
{
    FmSynthAudioProcessor source;
    const auto block = savedStateOf (source);
    auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());

    for (auto* child : xml->getChildIterator())
        if (child->hasTagName ("PARAM") && child->getStringAttribute ("id") == id)
            child->setAttribute ("value", valueText);

    return xml->toString();
}

juce::MemoryBlock blobOf (const juce::String& text)
{
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (text), blob);
    return blob;
}

float played (FmSynthAudioProcessor& p, const juce::String& id)
{
    return p.getApvts().getRawParameterValue (id)->load();
}
} // namespace

TEST (StateChoiceValues, FractionalChoicesPlayAsJuceConvertsThemFromStatesAndPresetFiles)
{
    const struct
    {
        const char* id;
        const char* text;
        float expected; // < 0: whatever JUCE's own reader of the tree makes of it
    } cases[] = {
        { "algorithm", "2.7", 3.0f },    { "algorithm", "1.5", 2.0f },
        { "algorithm", "8.6", 9.0f },    { "algorithm", "2.2", 2.0f },
        { "algorithm", "2.5", -1.0f },   { "algorithm", "0.5", -1.0f },
        { "algorithm", "-0.4", 0.0f },   { "algorithm", "12", 9.0f },
        { "algorithm", "9.4", 9.0f },    { "algorithm", "3", 3.0f },
        { "op1_wave", "2.51", 3.0f },    { "op3_wave", "0.49", 0.0f },
        { "lfo_wave", "0.7", 1.0f },     { "filter_type", "1.5", 2.0f },
        { "filter_type", "1e39", 2.0f },
    };

    for (const auto& c : cases)
    {
        const auto what = juce::String (c.id) + "=\"" + c.text + "\"";
        TempDataFolder folder;
        const auto text = stateTextWith (c.id, c.text);

        // JUCE's own conversion: the tree handed to the parameter tree as it is.
        FmSynthAudioProcessor reference;
        reference.getApvts().replaceState (juce::ValueTree::fromXml (text));
        const float juceChoice = played (reference, c.id);

        if (c.expected >= 0.0f)
        {
            EXPECT_EQ (juceChoice, c.expected) << what << ": JUCE's choice";
        }

        FmSynthAudioProcessor restored;
        const auto blob = blobOf (text);
        restored.setStateInformation (blob.getData(), (int) blob.getSize());
        EXPECT_EQ (played (restored, c.id), juceChoice) << what << ": from a state";

        folder.writePreset ("Edited.velmora",
                            juce::String ("VelmoraPreset 1\n") + c.id + "=" + c.text + "\n");
        FmSynthAudioProcessor recalled;
        ASSERT_EQ (recalled.getUserPresets().size(), 1u) << what;
        recalled.loadPreset (FmSynthAudioProcessor::kNumFactoryPresets);
        EXPECT_EQ (played (recalled, c.id), juceChoice) << what << ": from a preset file";

        // The state saved after the restore is the one every later restore and
        // save gives again, byte for byte.
        const auto saved = savedStateOf (restored);
        FmSynthAudioProcessor again;
        again.setStateInformation (saved.getData(), (int) saved.getSize());
        EXPECT_EQ (savedStateOf (again), saved) << what << ": saved again";
        restored.setStateInformation (saved.getData(), (int) saved.getSize());
        EXPECT_EQ (savedStateOf (restored), saved) << what << ": restored over itself";
    }
}

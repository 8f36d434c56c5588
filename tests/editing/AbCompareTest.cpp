// The A/B comparison: a toggle gives back every parameter of the other slot
// exactly, the copy goes from the current slot to the other, the modified
// marker keeps comparing with the recalled preset, a toggle is one undo step,
// and both slots come back with a saved state.

#include "support/ProcessorHarness.h"
#include "support/SavedState.h"

#include <gtest/gtest.h>

namespace
{
std::vector<float> values (FmSynthAudioProcessor& p)
{
    std::vector<float> v;
    for (auto* param : p.getParameters())
        v.push_back (param->getValue());
    return v;
}

std::vector<float> plainValues (FmSynthAudioProcessor& p)
{
    std::vector<float> v;
    for (auto* param : p.getParameters())
        v.push_back (
            p.getApvts()
                .getRawParameterValue (dynamic_cast<juce::RangedAudioParameter*> (param)->paramID)
                ->load());
    return v;
}

// Every parameter at a random position, as a sound edited all over.
void scramble (FmSynthAudioProcessor& p, int seed)
{
    juce::Random rng (seed);
    for (auto* param : p.getParameters())
        param->setValueNotifyingHost (rng.nextFloat());
}
} // namespace

TEST (AbCompare, TogglingRestoresEverySlotExactly)
{
    ProcessorHarness h;
    auto& p = *h.processor;

    scramble (p, 1);
    const auto soundA = values (p);

    // The first toggle brings in a copy of A: nothing changes yet.
    p.toggleAbCompare();
    EXPECT_EQ (p.getAbCompare().getCurrent(), 1);
    EXPECT_EQ (values (p), soundA);

    scramble (p, 2);
    const auto soundB = values (p);
    ASSERT_NE (soundA, soundB);

    for (int round = 0; round < 3; ++round)
    {
        p.toggleAbCompare();
        EXPECT_EQ (p.getAbCompare().getCurrent(), 0);
        EXPECT_EQ (values (p), soundA);
        p.toggleAbCompare();
        EXPECT_EQ (p.getAbCompare().getCurrent(), 1);
        EXPECT_EQ (values (p), soundB);
    }

    // Copy B over A: both slots now play B.
    p.copyAbCompare();
    p.toggleAbCompare();
    EXPECT_EQ (values (p), soundB);
}

TEST (AbCompare, TheMarkerComparesWithThePresetAndAToggleIsOneUndoStep)
{
    ProcessorHarness h;
    auto& p = *h.processor;

    p.loadPresetAsEdit (30);
    const auto preset = values (p);
    p.toggleAbCompare(); // B starts as the unedited preset
    h.set ("op3_release", 7.5f);
    const float release = h.get ("op3_release");
    ASSERT_TRUE (p.isCurrentPresetModified());

    p.toggleAbCompare(); // back to A, the preset as recalled
    EXPECT_FALSE (p.isCurrentPresetModified());
    EXPECT_EQ (p.getCurrentPresetIndex(), 30);
    EXPECT_EQ (values (p), preset);

    // Undoing the toggle brings back B and makes B current again.
    ASSERT_TRUE (p.getEditHistory().undo());
    EXPECT_EQ (p.getAbCompare().getCurrent(), 1);
    EXPECT_EQ (h.get ("op3_release"), release);
    EXPECT_TRUE (p.isCurrentPresetModified());

    ASSERT_TRUE (p.getEditHistory().redo());
    EXPECT_EQ (p.getAbCompare().getCurrent(), 0);
    EXPECT_EQ (values (p), preset);
}

TEST (AbCompare, BothSlotsAndTheCurrentOneComeBackWithTheState)
{
    TempDataFolder folder;
    FmSynthAudioProcessor original;
    scramble (original, 3);
    original.toggleAbCompare();
    scramble (original, 4);
    const auto soundB = plainValues (original);
    original.toggleAbCompare();
    const auto soundA = plainValues (original);
    original.toggleAbCompare(); // B is current when saved

    const auto state = savedStateOf (original);
    const auto xml =
        juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    ASSERT_NE (xml, nullptr);
    const auto* ab = xml->getChildByName ("ABCOMPARE");
    ASSERT_NE (ab, nullptr);
    EXPECT_EQ (ab->getStringAttribute ("current"), "B");
    EXPECT_EQ (ab->getNumChildElements(), 2);

    FmSynthAudioProcessor restored;
    restored.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (restored.getAbCompare().getCurrent(), 1);
    EXPECT_EQ (plainValues (restored), soundB);

    restored.toggleAbCompare();
    EXPECT_EQ (plainValues (restored), soundA);

    // The state written again holds the element once, as it was read.
    const auto again = savedStateOf (restored);
    const auto xml2 =
        juce::AudioProcessor::getXmlFromBinary (again.getData(), (int) again.getSize());
    int count = 0;
    for (auto* child : xml2->getChildWithTagNameIterator ("ABCOMPARE"))
        count += child != nullptr ? 1 : 0;
    EXPECT_EQ (count, 1);
}

TEST (AbCompare, DamagedOrMissingSlotsRestoreSafely)
{
    TempDataFolder folder;
    FmSynthAudioProcessor p;
    auto xml = juce::parseXML (R"(<FmSynth presetIndex="-1">
        <PARAM id="rev_mix" value="0.25"/>
        <ABCOMPARE current="B">
          <SLOT name="A"><PARAM id="rev_mix" value="nan"/><PARAM id="op1_level" value="0.5"/></SLOT>
          <SLOT name="Q"><PARAM id="rev_mix" value="0.9"/></SLOT>
        </ABCOMPARE></FmSynth>)");
    ASSERT_NE (xml, nullptr);
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*xml, block);
    p.setStateInformation (block.getData(), (int) block.getSize());

    // B is current (the live sound); A holds op1_level 0.5 and defaults elsewhere.
    EXPECT_EQ (p.getAbCompare().getCurrent(), 1);
    EXPECT_EQ (p.getApvts().getRawParameterValue ("rev_mix")->load(), 0.25f);
    p.toggleAbCompare();
    EXPECT_EQ (p.getApvts().getRawParameterValue ("rev_mix")->load(), 0.0f);
    EXPECT_EQ (p.getApvts().getRawParameterValue ("op1_level")->load(), 0.5f);

    // A state without the element starts with empty slots and A current.
    auto plain = juce::parseXML ("<FmSynth/>");
    juce::AudioProcessor::copyXmlToBinary (*plain, block);
    p.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (p.getAbCompare().getCurrent(), 0);
    const auto before = values (p);
    p.toggleAbCompare();
    EXPECT_EQ (values (p), before);
}

/*
 * Checks what survives a trip through getStateInformation and setStateInformation: parameter
 * values, preset index, editor scale and the modified flag. Most cases take a real state, change
 * its XML through blobWith, hand the bytes to a processor and compare its getters or the state it
 * saves next. Blobs under another root tag or without readable XML must leave the processor as it
 * was, while a state that lacks newer parameters or the editor scale must give defaults instead of
 * what the instance held. Each test declares its TempDataFolder before its processors, so the
 * processors are destroyed first.
 */
#include "engine/ParameterTable.h"
#include "support/ProcessorHarness.h"

#include <climits>
#include <gtest/gtest.h>

namespace
{
// Starts from a state the processor wrote itself, so a case differs from a real one only in what
// the edit changes. The XML is packed again with copyXmlToBinary because getXmlFromBinary reads
// only JUCE's binary wrapping, not bare text.
juce::MemoryBlock blobWith (FmSynthAudioProcessor& p, std::function<void (juce::XmlElement&)> edit)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    edit (*xml);
    juce::MemoryBlock out;
    juce::AudioProcessor::copyXmlToBinary (*xml, out);
    return out;
}
} // namespace

TEST (State, RoundTripRestoresEverything)
{
    TempDataFolder folder;
    FmSynthAudioProcessor a;
    a.loadPreset (20);

    // The fixed seed gives the same values on every run. The parameters move after loadPreset, so
    // the index stays at 20 while the sound no longer matches that preset.
    juce::Random rng (7);
    for (auto* param : a.getParameters())
        param->setValueNotifyingHost (rng.nextFloat());
    a.setEditorScale (1.3f);

    juce::MemoryBlock blob;
    a.getStateInformation (blob);

    auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("FmSynth"));
    EXPECT_EQ (xml->getIntAttribute ("presetIndex"), 20);
    EXPECT_EQ (xml->getIntAttribute ("presetBankVersion"), 2);
    // 1.3f is about 1.29999995 as a double, so an exact comparison with 1.3 would fail.
    EXPECT_NEAR (xml->getDoubleAttribute ("editorScale"), 1.3, 1e-6);

    FmSynthAudioProcessor b;
    b.setStateInformation (blob.getData(), (int) blob.getSize());

    // Compared without a tolerance: the text form in the XML must not cost a parameter any
    // precision.
    for (int i = 0; i < a.getParameters().size(); ++i)
        EXPECT_EQ (b.getParameters()[i]->getValue(), a.getParameters()[i]->getValue()) << i;

    EXPECT_EQ (b.getCurrentPresetIndex(), 20);
    EXPECT_FLOAT_EQ (b.getEditorScale(), 1.3f);
    EXPECT_TRUE (b.isCurrentPresetModified())
        << "the restored sound differs from preset 20's own values, so it shows as edited";
}

TEST (State, PresetIndexMigrationAndClamps)
{
    // Without a version, indices from 64 up count user presets, which now begin at 128: 65 becomes
    // 128 + (65 - 64) = 129, and 63 stays. Under version 2 the index is taken as it is, so 65
    // stays 65. A result that names no preset gives -1: 64 becomes 128 with no user presets, and
    // 200 lies past the last of five, 132.
    const struct
    {
        int userPresets;
        int index;   // stored "presetIndex"; INT_MIN = attribute absent
        int version; // stored "presetBankVersion"; 0 = attribute absent
        int expected;
    } cases[] = {
        { 2, 65, 0, 129 }, // a version-1 state named the second user preset
        { 2, 65, 2, 65 },  { 2, 63, 0, 63 },      { 0, 64, 0, -1 },   { 5, 200, 2, -1 },
        { 5, -7, 2, -1 },  { 0, INT_MIN, 0, -1 }, { 1, 128, 2, 128 },
    };

    for (const auto& c : cases)
    {
        TempDataFolder folder;
        folder.writeUserPresets (c.userPresets);

        FmSynthAudioProcessor p;
        const auto blob = blobWith (p,
                                    [&] (juce::XmlElement& x)
                                    {
                                        // Both attributes go first, because the processor's own
                                        // state carries them and a case marked as absent would
                                        // otherwise keep the current values.
                                        x.removeAttribute ("presetIndex");
                                        x.removeAttribute ("presetBankVersion");
                                        if (c.index != INT_MIN)
                                            x.setAttribute ("presetIndex", c.index);
                                        if (c.version != 0)
                                            x.setAttribute ("presetBankVersion", c.version);
                                    });

        p.setStateInformation (blob.getData(), (int) blob.getSize());
        EXPECT_EQ (p.getCurrentPresetIndex(), c.expected)
            << "index " << c.index << " version " << c.version << " users " << c.userPresets;
    }
}

TEST (State, EditorScaleIsClamped)
{
    // The scale is held between 0.6 and 1.6, so 2.0 and 0.1 land on the ends and 1.25 passes
    // unchanged.
    const struct
    {
        const char* stored; // nullptr = absent
        float expected;
    } cases[] = { { "2.0", 1.6f }, { "0.1", 0.6f }, { nullptr, 1.0f }, { "1.25", 1.25f } };

    for (const auto& c : cases)
    {
        TempDataFolder folder;
        FmSynthAudioProcessor p;
        // Starts away from the default, so the absent case shows that the restore resets the scale
        // to 1.0 and does not keep 0.9.
        p.setEditorScale (0.9f);
        const auto blob = blobWith (p,
                                    [&] (juce::XmlElement& x)
                                    {
                                        x.removeAttribute ("editorScale");
                                        if (c.stored != nullptr)
                                            x.setAttribute ("editorScale", c.stored);
                                    });
        p.setStateInformation (blob.getData(), (int) blob.getSize());
        EXPECT_FLOAT_EQ (p.getEditorScale(), c.expected) << (c.stored ? c.stored : "absent");
    }
}

TEST (State, ForeignBlobsChangeNothing)
{
    TempDataFolder folder;
    FmSynthAudioProcessor p;
    p.loadPreset (12);
    p.getApvts().getParameter ("op1_level")->setValueNotifyingHost (0.123f);
    p.setEditorScale (1.4f);

    juce::MemoryBlock before;
    p.getStateInformation (before);

    juce::XmlElement other ("OtherSynth");
    // An attribute the synth also uses: if the root tag were ignored, the index would move from 12
    // to 3.
    other.setAttribute ("presetIndex", 3);
    juce::MemoryBlock foreign;
    juce::AudioProcessor::copyXmlToBinary (other, foreign);
    p.setStateInformation (foreign.getData(), (int) foreign.getSize());

    juce::Random rng (99);
    juce::MemoryBlock noise (777);
    for (size_t i = 0; i < noise.getSize(); ++i)
        noise[i] = (char) rng.nextInt (256);
    p.setStateInformation (noise.getData(), (int) noise.getSize());
    p.setStateInformation (nullptr, 0);

    juce::MemoryBlock after;
    p.getStateInformation (after);
    // The saved bytes cover the parameters, index and scale together, so a partly applied blob
    // would show here.
    EXPECT_EQ (after, before);
    EXPECT_EQ (p.getCurrentPresetIndex(), 12);
    EXPECT_TRUE (p.isCurrentPresetModified());
}

TEST (State, RootTagMustMatchExactly)
{
    // JUCE's hasTagName ignores case, so that check alone would let the two other spellings of
    // FmSynth through.
    const struct
    {
        const char* tag;
        bool restores;
    } cases[] = {
        { "FmSynth", true }, { "fmsynth", false }, { "FMSYNTH", false }, { "FmSynth2", false }
    };

    for (const auto& c : cases)
    {
        TempDataFolder folder;
        FmSynthAudioProcessor source;
        source.loadPreset (40);
        source.setEditorScale (1.5f);
        const auto blob = blobWith (source, [&] (juce::XmlElement& x) { x.setTagName (c.tag); });

        FmSynthAudioProcessor p;
        // A preset other than the source's 40, so a restore and a refusal give different results.
        p.loadPreset (12);
        juce::MemoryBlock before;
        p.getStateInformation (before);

        p.setStateInformation (blob.getData(), (int) blob.getSize());

        juce::MemoryBlock after;
        p.getStateInformation (after);
        auto xml = juce::AudioProcessor::getXmlFromBinary (after.getData(), (int) after.getSize());
        ASSERT_NE (xml, nullptr) << c.tag;
        EXPECT_EQ (xml->getTagName(), "FmSynth") << c.tag << ": written back under its own tag";

        if (c.restores)
        {
            EXPECT_EQ (p.getCurrentPresetIndex(), 40) << c.tag;
            EXPECT_FLOAT_EQ (p.getEditorScale(), 1.5f) << c.tag;
        }
        else
        {
            EXPECT_EQ (after, before) << c.tag << " changes nothing";
            EXPECT_EQ (p.getCurrentPresetIndex(), 12) << c.tag;
        }
    }
}

// A state saved before the later parameters existed (velocity, pressure, LFO amount, voice mode
// and glide) plays them at their defaults, whatever the instrument held before, so an old
// project sounds as it was saved: the same samples as a fresh instrument given that state.
TEST (State, AStateWithoutTheLaterParametersRestoresTheirDefaults)
{
    TempDataFolder folder;
    juce::MemoryBlock oldState;
    {
        FmSynthAudioProcessor source;
        source.loadPreset (20);
        oldState = blobWith (
            source,
            [] (juce::XmlElement& xml)
            {
                // Relies on the later parameters standing after the first release's ones in the
                // table; a new parameter must be added behind them for this range to hold.
                for (int i = params::kNumFirstReleaseParameters; i < params::kNumParameters; ++i)
                    if (auto* e =
                            xml.getChildByAttribute ("id", params::kParameterTable[(size_t) i].id))
                        xml.removeChildElement (e, true);
            });
    }

    // Plays 40 blocks of 512 samples, 20480 in all, through a processor prepared only after its
    // state was restored.
    const auto render = [&] (FmSynthAudioProcessor& p)
    {
        p.setRateAndBufferSizeDetails (48000.0, 512);
        p.prepareToPlay (48000.0, 512);
        juce::AudioBuffer<float> out (2, 512 * 40), block (2, 512);
        juce::MidiBuffer midi;

        for (int b = 0; b < 40; ++b)
        {
            midi.clear();
            if (b == 0)
            {
                // Two different velocities and a pressure change, so velocity or pressure settings
                // left over from before the restore can alter the samples.
                midi.addEvent (juce::MidiMessage::noteOn (1, 57, 0.4f), 0);
                midi.addEvent (juce::MidiMessage::noteOn (1, 64, 0.9f), 100);
                midi.addEvent (juce::MidiMessage::channelPressureChange (1, 90), 200);
            }
            // Released at sample 10240, halfway through, while note 57 is held to the end.
            if (b == 20)
                midi.addEvent (juce::MidiMessage::noteOff (1, 64), 0);
            p.processBlock (block, midi);
            for (int ch = 0; ch < 2; ++ch)
                out.copyFrom (ch, b * 512, block, ch, 0, 512);
        }

        return out;
    };

    FmSynthAudioProcessor used;
    // Plain values, turned into the 0..1 range below. These are the settings the restore has to
    // undo.
    const std::pair<const char*, float> moved[] = {
        { "op1_velocity", 1.0f },  { "op4_velocity", 0.5f },     { "lfo_amount", 0.7f },
        { "pressure_vibrato", 1 }, { "pressure_brightness", 1 }, { "voice_mode", 2 },
        { "glide_time", 0.8f },    { "glide_mode", 0 },
    };
    for (const auto& [id, value] : moved)
    {
        auto* p = used.getApvts().getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }
    used.setStateInformation (oldState.getData(), (int) oldState.getSize());

    for (int i = params::kNumFirstReleaseParameters; i < params::kNumParameters; ++i)
    {
        const auto& row = params::kParameterTable[(size_t) i];
        EXPECT_EQ (used.getApvts().getRawParameterValue (row.id)->load(), row.defaultValue)
            << row.id;
    }

    FmSynthAudioProcessor fresh;
    fresh.setStateInformation (oldState.getData(), (int) oldState.getSize());
    const auto a = render (used);
    const auto b = render (fresh);

    // Compares bit patterns, so even a rounding difference between the two instruments fails.
    for (int ch = 0; ch < 2; ++ch)
        EXPECT_EQ (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch),
                                sizeof (float) * (size_t) a.getNumSamples()),
                   0)
            << "channel " << ch;
    // Two silent buffers would also compare equal, so the render must be audible.
    EXPECT_GT (a.getMagnitude (0, a.getNumSamples()), 0.01f);
}

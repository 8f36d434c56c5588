#pragma once

#include "plugin/PluginProcessor.h"

#include <cmath>
#include <string>

// Checks of the processor's observable state that must hold after any input:
// shared by the reliability tests and the fuzz targets (so no test framework
// here). Each returns an empty string when everything holds, otherwise a
// description of the first violation.
namespace reliability
{
inline std::string describe (const juce::String& text)
{
    return text.toStdString();
}

// Every parameter within its range (normalised and raw, both finite), the
// preset index -1 or a valid index, the editor scale and the wheels within
// their ranges, the snapshot and the favourite indexes valid.
inline std::string findInconsistency (FmSynthAudioProcessor& p)
{
    for (auto* param : p.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (param);

        if (ranged == nullptr)
            return "a parameter that is not ranged";

        const float normalised = ranged->getValue();

        if (!std::isfinite (normalised) || normalised < 0.0f || normalised > 1.0f)
            return describe (ranged->paramID + ": normalised value " + juce::String (normalised));

        const auto& range = ranged->getNormalisableRange();
        const float raw = p.getApvts().getRawParameterValue (ranged->paramID)->load();

        if (!std::isfinite (raw) || raw < range.start || raw > range.end)
            return describe (ranged->paramID + ": raw value " + juce::String (raw));
    }

    if (p.getCurrentPresetIndex() < -1 || p.getCurrentPresetIndex() >= p.getNumPresets())
        return describe ("currentPresetIndex " + juce::String (p.getCurrentPresetIndex()));

    const float scale = p.getEditorScale();

    if (!std::isfinite (scale) || scale < 0.6f || scale > 1.6f)
        return describe ("editorScale " + juce::String (scale));

    const float bend = p.getPitchBendAmount();
    const float wheel = p.getModWheelAmount();

    if (!std::isfinite (bend) || bend < -1.0f || bend > 1.0f)
        return describe ("pitchBendAmount " + juce::String (bend));

    if (!std::isfinite (wheel) || wheel < 0.0f || wheel > 1.0f)
        return describe ("modWheelAmount " + juce::String (wheel));

    for (float v : p.getPresetSnapshot())
        if (!std::isfinite (v) || v < 0.0f || v > 1.0f)
            return describe ("snapshot value " + juce::String (v));

    for (int index : p.getFavoriteIndices())
        if (index < 0 || index >= p.getNumPresets())
            return describe ("favourite index " + juce::String (index));

    return {};
}

// Plays a chord with the wheels moved for `blocks` blocks of `blockSize`
// samples and checks that every sample is finite and that the processor's
// non-finite guard never had to silence a block.
inline std::string findAudioProblem (FmSynthAudioProcessor& p, int blocks = 4, int blockSize = 256)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    const int guardBefore = p.getNonFiniteBlocks();

    for (int b = 0; b < blocks; ++b)
    {
        midi.clear();

        if (b == 0)
        {
            for (int note : { 36, 60, 67, 96 })
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);

            midi.addEvent (juce::MidiMessage::pitchWheel (1, 12000), 1);
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 90), 2);
        }
        else if (b == blocks - 1)
        {
            midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);
        }

        p.processBlock (buffer, midi);

        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                if (!std::isfinite (buffer.getSample (ch, i)))
                    return "non-finite sample in block " + std::to_string (b);
    }

    if (p.getNonFiniteBlocks() != guardBefore)
        return "the non-finite guard silenced " +
               std::to_string (p.getNonFiniteBlocks() - guardBefore) + " block(s)";

    return {};
}
} // namespace reliability

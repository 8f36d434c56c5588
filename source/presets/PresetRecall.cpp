#include "presets/FactoryPresets.h"
#include "presets/PresetLibrary.h"

#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace presets
{

// Recalling a preset returns every parameter to its default, applies the
// preset's list, and then gives the master volume and bend range back to the
// player: those two belong to the performer, not to the sound.

namespace
{
void setPlainValue (juce::RangedAudioParameter& p, float plainValue)
{
    // NaN passes through the parameters' normalisation and would reach the
    // audio thread; a value that is not a number is skipped like an unknown ID.
    if (std::isnan (plainValue))
        return;

    p.setValueNotifyingHost (p.convertTo0to1 (plainValue));
}
} // namespace

void PresetLibrary::loadPreset (int index)
{
    if (index < 0 || index >= getNumPresets())
        return;

    currentPresetIndex = index;
    const auto values = getPresetValues (index);

    // The performer's two settings, kept through the recall (when the
    // processor has them).
    std::vector<std::pair<juce::RangedAudioParameter*, float>> kept;

    for (const char* id : { "master", "bend_range" })
        if (auto* p = findParameter (id))
            kept.emplace_back (p, p->convertFrom0to1 (p->getValue()));

    for (auto* p : processor.getParameters())
        p->setValueNotifyingHost (p->getDefaultValue());

    for (const auto& [id, value] : values)
        if (auto* p = findParameter (id))
            setPlainValue (*p, value);

    for (const auto& [p, value] : kept)
        setPlainValue (*p, value);

    takePresetSnapshot();
}

std::vector<std::pair<juce::String, float>> PresetLibrary::getPresetValues (int index) const
{
    std::vector<std::pair<juce::String, float>> values;

    if (index >= kNumFactoryPresets)
    {
        values = userPresets[(size_t) (index - kNumFactoryPresets)].values;
    }
    else
    {
        values = factoryPresetValues (index);
    }

    return values;
}

ParameterValues factoryPresetValues (int index)
{
    ParameterValues values;

    for (const auto& o : getOverrides (kFactoryPresets[(size_t) index]))
        values.emplace_back (o.paramId, o.value);

    return values;
}

void PresetLibrary::takeSnapshotOfCurrentPreset()
{
    if (currentPresetIndex < 0 || currentPresetIndex >= getNumPresets())
    {
        takePresetSnapshot();
        return;
    }

    // What loadPreset would leave in each parameter: its default, or the value of
    // the preset's list (the last one wins), stored as the parameter stores it.
    const auto& parameters = processor.getParameters();
    std::map<juce::AudioProcessorParameter*, float> fromPreset;

    for (const auto& [id, value] : getPresetValues (currentPresetIndex))
        if (auto* p = findParameter (id); p != nullptr && !std::isnan (value))
            fromPreset[p] = p->convertTo0to1 (value);

    presetSnapshot.clear();

    for (auto* p : parameters)
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
        const auto found = fromPreset.find (p);
        const float normalised = found != fromPreset.end() ? found->second : p->getDefaultValue();

        // The master volume and bend range are not compared (the player's own).
        if (ranged != nullptr && (ranged->paramID == "master" || ranged->paramID == "bend_range"))
            presetSnapshot.push_back (p->getValue());
        else if (ranged != nullptr)
            presetSnapshot.push_back (ranged->convertTo0to1 (ranged->convertFrom0to1 (normalised)));
        else
            presetSnapshot.push_back (normalised);
    }
}

void PresetLibrary::takePresetSnapshot()
{
    presetSnapshot.clear();

    for (auto* p : processor.getParameters())
        presetSnapshot.push_back (p->getValue());
}

bool PresetLibrary::isCurrentPresetModified() const
{
    if (currentPresetIndex < 0 || presetSnapshot.empty())
        return false;

    const auto& parameters = processor.getParameters();

    if (presetSnapshot.size() != (size_t) parameters.size() || parameters.isEmpty())
        return false;

    for (int i = 0; i < parameters.size(); ++i)
    {
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);

        if (p != nullptr && (p->paramID == "master" || p->paramID == "bend_range"))
            continue;

        if (std::abs (parameters[i]->getValue() - presetSnapshot[(size_t) i]) > 1.0e-6f)
            return true;
    }

    return false;
}
} // namespace presets

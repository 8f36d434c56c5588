#include "presets/FactoryPresets.h"
#include "processor/PluginProcessor.h"

#include <cmath>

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

void FmSynthAudioProcessor::loadPreset (int index)
{
    if (index < 0 || index >= getNumPresets())
        return;

    currentPresetIndex = index;

    std::vector<std::pair<juce::String, float>> values;

    if (index >= kNumFactoryPresets)
    {
        values = userPresets[(size_t) (index - kNumFactoryPresets)].values;
    }
    else
    {
        const auto& preset = presets::kFactoryPresets[(size_t) index];

        for (const auto& o : presets::getOverrides (preset))
            values.emplace_back (o.paramId, o.value);
    }

    auto* master = apvts.getParameter ("master");
    auto* bendRange = apvts.getParameter ("bend_range");
    const float masterValue = master->convertFrom0to1 (master->getValue());
    const float bendRangeValue = bendRange->convertFrom0to1 (bendRange->getValue());

    for (auto* p : getParameters())
        p->setValueNotifyingHost (p->getDefaultValue());

    for (const auto& [id, value] : values)
        if (auto* p = apvts.getParameter (id))
            setPlainValue (*p, value);

    setPlainValue (*master, masterValue);
    setPlainValue (*bendRange, bendRangeValue);

    takePresetSnapshot();
}

void FmSynthAudioProcessor::takePresetSnapshot()
{
    presetSnapshot.clear();

    for (auto* p : getParameters())
        presetSnapshot.push_back (p->getValue());
}

bool FmSynthAudioProcessor::isCurrentPresetModified() const
{
    if (currentPresetIndex < 0 || presetSnapshot.empty())
        return false;

    const auto& parameters = getParameters();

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

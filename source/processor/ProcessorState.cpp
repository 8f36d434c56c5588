#include "presets/TextFiles.h"
#include "processor/PluginProcessor.h"
#include "processor/SavedStateItems.h"
#include "processor/StateBlobText.h"

#include <cmath>

// The plug-in state blob: the parameter tree as binary XML, plus the current
// preset index, the preset-bank layout version and the editor's zoom.

namespace
{
constexpr int kPresetBankVersion = 2;
constexpr int kVersionOneBankSize = 64;

// An integer attribute read as the framework's getIntValue reads it, without
// its signed overflow on texts such as "-2147483648".
int readIntProperty (const juce::ValueTree& state, const juce::Identifier& name, int fallback)
{
    if (!state.hasProperty (name))
        return fallback;

    return presets::readLeadingInt (state.getProperty (name).toString());
}
} // namespace

void FmSynthAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = apvts.copyState();
    state::addMissingParameterValues (state, apvts);
    state.setProperty ("presetIndex", currentPresetIndex, nullptr);
    state.setProperty ("presetBankVersion", kPresetBankVersion, nullptr);
    state.setProperty ("editorScale", (double) editorScale.load(), nullptr);
    state::putRootAttributesInOrder (state);

    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void FmSynthAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // The blob's text is checked and bounded before the XML reader sees it,
    // and only the items a state defines are taken from the document.
    const auto text = state::extractStateText (data, sizeInBytes);

    if (!text)
        return;

    const auto xml = juce::parseXML (*text);

    if (xml == nullptr)
        return;

    auto restored = state::keptState (*xml, apvts);

    if (!restored)
        return;

    apvts.replaceState (*restored);

    const auto& state = apvts.state;
    // 64-bit, so that the version-1 shift below cannot overflow.
    juce::int64 index = readIntProperty (state, "presetIndex", -1);
    const int version = readIntProperty (state, "presetBankVersion", 1);

    // Bank version 1 held 64 factory presets, so its user presets started at 64.
    if (version < kPresetBankVersion && index >= kVersionOneBankSize)
        index += kNumFactoryPresets - kVersionOneBankSize;

    if (index < 0 || index >= getNumPresets())
        index = -1;

    currentPresetIndex = (int) index;

    double scale = state.getProperty ("editorScale", 1.0);

    if (std::isnan (scale)) // "nan" reads as NaN, which no clamp removes
        scale = 1.0;

    // Limited before the conversion to float, which is undefined for doubles
    // beyond the float range; for the others it gives the same float as
    // converting first and limiting the float.
    editorScale.store ((float) juce::jlimit ((double) 0.6f, (double) 1.6f, scale));

    takePresetSnapshot();
}

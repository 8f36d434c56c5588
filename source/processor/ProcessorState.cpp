#include "processor/PluginProcessor.h"

// The plug-in state blob: the parameter tree as binary XML, plus the current
// preset index, the preset-bank layout version and the editor's zoom.

namespace
{
constexpr int kPresetBankVersion = 2;
constexpr int kVersionOneBankSize = 64;
} // namespace

void FmSynthAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = apvts.copyState();
    state.setProperty ("presetIndex", currentPresetIndex, nullptr);
    state.setProperty ("presetBankVersion", kPresetBankVersion, nullptr);
    state.setProperty ("editorScale", (double) editorScale.load(), nullptr);

    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void FmSynthAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto xml = getXmlFromBinary (data, sizeInBytes);

    if (xml == nullptr || !xml->hasTagName (apvts.state.getType()))
        return;

    apvts.replaceState (juce::ValueTree::fromXml (*xml));

    const auto& state = apvts.state;
    int index = state.getProperty ("presetIndex", -1);
    const int version = state.getProperty ("presetBankVersion", 1);

    // Bank version 1 held 64 factory presets, so its user presets started at 64.
    if (version < kPresetBankVersion && index >= kVersionOneBankSize)
        index += kNumFactoryPresets - kVersionOneBankSize;

    if (index < 0 || index >= getNumPresets())
        index = -1;

    currentPresetIndex = index;

    const float scale = (float) (double) state.getProperty ("editorScale", 1.0);
    editorScale.store (juce::jlimit (0.6f, 1.6f, scale));

    takePresetSnapshot();
}

#include "plugin/PluginProcessor.h"
#include "presets/TextFiles.h"
#include "state/SavedStateItems.h"
#include "state/StateBlobText.h"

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

// The current user preset is also stored by name, beside its index: the index
// is a position in the name-sorted list, which shifts whenever a preset is
// added, renamed or removed between sessions; the name does not.
const juce::Identifier kPresetName ("presetName");

// A loaded tuning travels with the state as the texts of its files, so that a
// project opens with its tuning on a machine that lacks them.
const juce::Identifier kTuning ("TUNING");
const juce::Identifier kScale ("scl");
const juce::Identifier kMap ("kbm");

void writeTuning (juce::ValueTree& state, const ProcessorTuning& tuning)
{
    state.removeChild (state.getChildWithName (kTuning), nullptr);

    if (!tuning.isActive())
        return;

    juce::ValueTree element (kTuning);
    element.setProperty (kScale, tuning.getScaleText(), nullptr);
    if (tuning.getMapText().isNotEmpty())
        element.setProperty (kMap, tuning.getMapText(), nullptr);
    state.appendChild (element, nullptr);
}

// Takes the tuning out of a restored tree (it is not part of the parameters)
// and puts it in use. No tuning, or one whose texts do not read, means
// standard tuning.
void readTuning (juce::ValueTree& restored, ProcessorTuning& tuning)
{
    const auto element = restored.getChildWithName (kTuning);
    restored.removeChild (element, nullptr);

    if (!element.isValid() ||
        tuning.load (element.getProperty (kScale).toString(), element.getProperty (kMap).toString())
            .isNotEmpty())
        tuning.reset();
}
} // namespace

void FmSynthAudioProcessor::writePresetName (juce::ValueTree& state) const
{
    const int position = getCurrentPresetIndex() - kNumFactoryPresets;
    const auto& userPresets = getUserPresets();

    if (position >= 0 && position < (int) userPresets.size())
        state.setProperty (kPresetName, userPresets[(size_t) position].name, nullptr);
    else
        state.removeProperty (kPresetName, nullptr);
}

bool FmSynthAudioProcessor::readPresetName (const juce::ValueTree& state, int savedIndex,
                                            int& index) const
{
    if (!state.hasProperty (kPresetName))
        return false;

    // Exact names only: a preset that has been renamed or removed since is no
    // longer the current one, and the sound stays as the parameters restored it.
    const auto name = state.getProperty (kPresetName).toString();
    index = -1;

    const auto& userPresets = getUserPresets();
    const int savedPosition = savedIndex - kNumFactoryPresets;

    if (savedPosition >= 0 && savedPosition < (int) userPresets.size() &&
        userPresets[(size_t) savedPosition].name == name)
    {
        index = savedIndex;
        return true;
    }

    for (size_t i = 0; i < userPresets.size(); ++i)
    {
        if (userPresets[i].name == name)
        {
            index = kNumFactoryPresets + (int) i;
            break;
        }
    }

    return true;
}

void FmSynthAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // A host that sets a program and saves at once saves that program's sound.
    programChange.applyNow();

    auto state = apvts.copyState();
    state::addMissingParameterValues (state, apvts);
    state.setProperty ("presetIndex", getCurrentPresetIndex(), nullptr);
    state.setProperty ("presetBankVersion", kPresetBankVersion, nullptr);
    state.setProperty ("editorScale", (double) editorScale.load(), nullptr);
    writePresetName (state);
    writeTuning (state, tuning);
    writeQualityState (state);
    writeLimiterState (state);
    writeAbCompare (state);
    writeMidiMap (state);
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

    // The restored state replaces a program change the host made just before.
    programChange.cancel();
    readTuning (*restored, tuning);
    readAbCompare (*restored);
    readMidiMap (*restored);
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

    int named = -1;

    if (readPresetName (state, (int) index, named))
        index = named;

    setCurrentPresetIndex ((int) index);

    double scale = state.getProperty ("editorScale", 1.0);

    if (std::isnan (scale)) // "nan" reads as NaN, which no clamp removes
        scale = 1.0;

    // Limited before the conversion to float, which is undefined for doubles
    // beyond the float range; for the others it gives the same float as
    // converting first and limiting the float.
    editorScale.store ((float) juce::jlimit ((double) 0.6f, (double) 1.6f, scale));
    readQualityState (state);
    readLimiterState (state);

    // The marker compares with the current preset's own values, so an edited sound
    // saved with a session still shows as edited after the restore.
    presetLibrary.takeSnapshotOfCurrentPreset();
    announceParametersToHost();

    // The history's steps belong to the sound that was there before.
    editHistory.clear();
}

#include "presets/TextFiles.h"
#include "processor/PluginProcessor.h"

#include <cmath>
#include <cstring>
#include <string_view>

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

// False for blob texts that the framework's XML reader (JUCE 7.0.5) cannot
// read safely; this plug-in never writes them, so such a blob is damaged and
// is ignored like any other that is not a state:
// - text that is not valid UTF-8: the reader can read past its end (a heap
//   overflow; "<FmSynth>" followed by the byte 0xff is enough);
// - a processing instruction ("<?...?>") anywhere but as the declaration at
//   the start: one followed by text inside an element sends the reader into
//   an endless loop ("<FmSynth><?x?>t</FmSynth>" hangs the host).
// The layout read here is the framework's binary XML: a 4-byte tag, a 4-byte
// text length, then the text.
bool isSafeForTheXmlReader (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8)
        return true;

    const int length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

    if (length <= 0)
        return true;

    const auto* text = static_cast<const char*> (data) + 8;
    const int size = juce::jmin (sizeInBytes - 8, length);

    if (!juce::CharPointer_UTF8::isValidString (text, size))
        return false;

    const std::string_view view (text, ::strnlen (text, (size_t) size));
    const auto start = view.find_first_not_of (" \t\r\n");
    auto instruction = view.find ("<?");

    if (instruction != std::string_view::npos && instruction == start)
        instruction = view.find ("<?", instruction + 2);

    return instruction == std::string_view::npos;
}

// Text between elements has no place in a state; the framework's conversion
// to a ValueTree asserts on it, so it is removed first, at every depth.
void removeTextElements (juce::XmlElement& element)
{
    element.deleteAllTextElements();

    for (auto* child : element.getChildIterator())
        removeTextElements (*child);
}

// The restored tree is written back by the next getStateInformation, so it
// keeps only what can be written and read back unchanged, at every depth:
// - an attribute given twice (or once plain and once as "base64:" + name)
//   becomes two properties of the same name; the tree's reader uses the
//   first, its writer the last, so only the first is kept;
// - the framework's XML reader accepts element and attribute names that its
//   writer refuses (those starting with a digit, '-' or '.'); no state of
//   this plug-in has them, so they are dropped.
juce::ValueTree writableCopy (const juce::ValueTree& tree)
{
    juce::ValueTree clean (tree.getType());

    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto name = tree.getPropertyName (i);

        if (juce::XmlElement::isValidXmlName (name.toString()) && !clean.hasProperty (name))
            clean.setProperty (name, tree.getProperty (name), nullptr);
    }

    for (const auto& child : tree)
        if (juce::XmlElement::isValidXmlName (child.getType().toString()))
            clean.appendChild (writableCopy (child), nullptr);

    return clean;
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
    const int position = currentPresetIndex - kNumFactoryPresets;

    if (position >= 0 && position < (int) userPresets.size())
        state.setProperty (kPresetName, userPresets[(size_t) position].name, nullptr);
    else
        state.removeProperty (kPresetName, nullptr);
}

bool FmSynthAudioProcessor::readPresetName (const juce::ValueTree& state, int& index) const
{
    if (!state.hasProperty (kPresetName))
        return false;

    // Exact names only: a preset that has been renamed or removed since is no
    // longer the current one, and the sound stays as the parameters restored it.
    const auto name = state.getProperty (kPresetName).toString();
    index = -1;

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
    auto state = apvts.copyState();
    state.setProperty ("presetIndex", currentPresetIndex, nullptr);
    state.setProperty ("presetBankVersion", kPresetBankVersion, nullptr);
    state.setProperty ("editorScale", (double) editorScale.load(), nullptr);
    writePresetName (state);
    writeTuning (state, tuning);
    writeQualityState (state);
    writeAbCompare (state);
    writeMidiMap (state);

    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void FmSynthAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (!isSafeForTheXmlReader (data, sizeInBytes))
        return;

    auto xml = getXmlFromBinary (data, sizeInBytes);

    // The tag is compared exactly: hasTagName ignores letter case, and a tree
    // restored from "<fmsynth>" would be written back under that tag.
    if (xml == nullptr || xml->getTagName() != apvts.state.getType().toString())
        return;

    removeTextElements (*xml);
    auto restored = writableCopy (juce::ValueTree::fromXml (*xml));

    // The parameters' normalisation passes NaN through, so a stored "nan" would
    // reach the audio thread; such a value counts as absent and the parameter
    // takes its default.
    for (auto child : restored)
        if (child.hasProperty ("value") && std::isnan ((double) child.getProperty ("value")))
            child.removeProperty ("value", nullptr);

    readTuning (restored, tuning);
    readAbCompare (restored);
    readMidiMap (restored);
    apvts.replaceState (restored);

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

    if (readPresetName (state, named))
        index = named;

    currentPresetIndex = (int) index;

    float scale = (float) (double) state.getProperty ("editorScale", 1.0);

    if (std::isnan (scale)) // "nan" reads as NaN, which no clamp removes
        scale = 1.0f;

    editorScale.store (juce::jlimit (0.6f, 1.6f, scale));
    readQualityState (state);

    takePresetSnapshot();
    announceParametersToHost();

    // The history's steps belong to the sound that was there before.
    editHistory.clear();
}

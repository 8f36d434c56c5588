#include "plugin/PluginProcessor.h"

// Undo and redo, the A/B comparison and MIDI learn, as the processor offers
// them to the editor. All of it runs on the message thread.

namespace
{
// The A/B comparison and the MIDI map each keep their own child of the saved state, of
// the part's kStateType. Writing replaces that child with the part's current one; reading
// hands it to the part (an invalid tree when the state has none) and takes it out, so the
// tree passed on to the parameter state no longer carries it.
template <typename Part>
void writeStatePart (juce::ValueTree& state, const Part& part)
{
    state.removeChild (state.getChildWithName (Part::kStateType), nullptr);
    state.appendChild (part.toState(), nullptr);
}

template <typename Part>
void readStatePart (juce::ValueTree& state, Part& part)
{
    const auto tree = state.getChildWithName (Part::kStateType);
    part.fromState (tree);
    state.removeChild (tree, nullptr);
}
} // namespace

void FmSynthAudioProcessor::connectEditHistory()
{
    // A step also gives back which preset was current with its snapshot (so
    // the modified marker compares with the right sound) and the comparison.
    EditHistory::Context context;

    context.capture = [this]
    {
        juce::Array<juce::var> snapshot;

        for (float v : presetLibrary.getPresetSnapshot())
            snapshot.add (v);

        // A user preset is also named by its file: another instance may add or
        // delete presets meanwhile, which moves the user presets' indexes.
        const int index = getCurrentPresetIndex();
        const auto& userPresets = presetLibrary.getUserPresets();
        const int position = index - kNumFactoryPresets;
        const juce::String file = position >= 0 && position < (int) userPresets.size()
                                      ? userPresets[(size_t) position].file.getFullPathName()
                                      : juce::String();

        return juce::var (juce::Array<juce::var> { index, snapshot, abCompare.toVar(), file });
    };

    context.restore = [this] (const juce::var& v)
    {
        const auto* whole = v.getArray();

        if (whole == nullptr || whole->size() != 4)
            return;

        setCurrentPresetIndex (presetIndexOf ((*whole)[0], (*whole)[3].toString()));
        std::vector<float> presetSnapshot;

        if (const auto* snapshot = (*whole)[1].getArray())
            for (const auto& value : *snapshot)
                presetSnapshot.push_back ((float) value);

        presetLibrary.setPresetSnapshot (std::move (presetSnapshot));

        abCompare.fromVar ((*whole)[2]);
    };

    editHistory.setContext (std::move (context));

    // A controller moves parameters continuously, as automation does: those
    // moves are not steps of the history.
    midiLearn.applyMove = [this] (const std::function<void()>& move) { editHistory.ignore (move); };
}

int FmSynthAudioProcessor::presetIndexOf (int index, const juce::String& userPresetFile) const
{
    if (userPresetFile.isEmpty())
        return index >= 0 && index < kNumFactoryPresets ? index : -1;

    const auto& userPresets = presetLibrary.getUserPresets();

    for (size_t i = 0; i < userPresets.size(); ++i)
        if (userPresets[i].file.getFullPathName() == userPresetFile)
            return kNumFactoryPresets + (int) i;

    return -1; // its file is gone
}

void FmSynthAudioProcessor::loadPresetAsEdit (int index)
{
    if (index < 0 || index >= getNumPresets())
        return;

    editHistory.record ([this, index] { loadPreset (index); });
}

void FmSynthAudioProcessor::toggleAbCompare()
{
    editHistory.record ([this] { abCompare.toggle(); });
}

void FmSynthAudioProcessor::copyAbCompare()
{
    abCompare.copyToOther();
}

int FmSynthAudioProcessor::getParameterIndex (const juce::String& parameterID) const
{
    if (auto* p = apvts.getParameter (parameterID))
        return p->getParameterIndex();

    return -1;
}

void FmSynthAudioProcessor::writeAbCompare (juce::ValueTree& state) const
{
    writeStatePart (state, abCompare);
}

void FmSynthAudioProcessor::readAbCompare (juce::ValueTree& state)
{
    readStatePart (state, abCompare);
}

void FmSynthAudioProcessor::writeMidiMap (juce::ValueTree& state) const
{
    writeStatePart (state, midiLearn);
}

void FmSynthAudioProcessor::readMidiMap (juce::ValueTree& state)
{
    readStatePart (state, midiLearn);
}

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

        return juce::var (
            juce::Array<juce::var> { getCurrentPresetIndex(), snapshot, abCompare.toVar() });
    };

    context.restore = [this] (const juce::var& v)
    {
        const auto* whole = v.getArray();

        if (whole == nullptr || whole->size() != 3)
            return;

        const int index = (*whole)[0];
        setCurrentPresetIndex (index >= 0 && index < getNumPresets() ? index : -1);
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

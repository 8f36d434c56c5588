#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <vector>

// Two versions of the sound to compare. The live parameters are always the
// current slot; the other slot keeps the values it had when it was left.
// Values are kept normalised, as the parameters hold them, so a toggle gives
// every parameter back exactly. Message thread only.
class AbCompare
{
public:
    explicit AbCompare (juce::AudioProcessor& processor);

    // 0 for A, 1 for B.
    int getCurrent() const noexcept { return current; }

    // Keeps the live sound in the current slot and brings in the other one,
    // each value as a gesture the host sees. A slot never filled starts as a
    // copy of the live sound.
    void toggle();

    // Copies the live sound over the other slot.
    void copyToOther();

    // The saved state's "ABCOMPARE" element: attribute "current" ("A" or "B")
    // and a "SLOT" child per filled slot (attribute "name"), holding "PARAM"
    // children with "id" and the plain "value", as the parameter tree writes
    // its own. The current slot is written from the live parameters.
    juce::ValueTree toState() const;

    // Restores from such an element; an invalid tree empties both slots and
    // makes A current. A parameter missing from a stored slot (or not a
    // number there) takes its default. The live parameters are not touched.
    void fromState (const juce::ValueTree& tree);

    // The whole comparison as a value, for the edit history.
    juce::var toVar() const;
    void fromVar (const juce::var& v);

    static const juce::Identifier kStateType;

private:
    std::vector<float> liveValues() const;
    void setLive (const std::vector<float>& values);

    juce::Array<juce::AudioProcessorParameter*> parameters;
    std::array<std::vector<float>, 2> slots; // empty while never filled
    int current = 0;
};

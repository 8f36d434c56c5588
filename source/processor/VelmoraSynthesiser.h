#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

// juce::Synthesiser with an allocation-free voice-stealing search. The
// framework's own search empties (and so frees) its scratch list on every
// call and grows it again on the audio thread; this one chooses exactly the
// same voice using a fixed array.
class VelmoraSynthesiser : public juce::Synthesiser
{
public:
    static constexpr int kMaxVoices = 32;

    juce::SynthesiserVoice* findVoiceToSteal (juce::SynthesiserSound* soundToPlay, int midiChannel,
                                              int midiNoteNumber) const override;
};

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

    // The framework's all-notes-off stops the voices and forgets the sustain
    // pedal of every channel, but leaves the stopped voices marked as held and
    // pedalled. A later note-off for one of them then trips the framework's
    // assertion that a held voice's pedal matches its channel's (logged on the
    // audio thread in this build), and voice stealing takes them for held
    // notes. This marks them released first, and clears the pedal mark of the
    // voices on other channels, whose pedals the framework forgets as well.
    void allNotesOff (int midiChannel, bool allowTailOff) override;

    // The framework's lock around rendering and note handling. Only the audio
    // thread takes it while playing; tests check that nothing else does.
    const juce::CriticalSection& getRenderLock() const noexcept { return lock; }
};

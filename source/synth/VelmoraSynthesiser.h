#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include "engine/Tuning.h"
#include "synth/FmVoice.h"

#include <array>
#include <atomic>

class ParameterPointers;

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

    // Notes that a loaded tuning leaves unmapped start no voice (and steal
    // none). The table is read through `table`, nullptr for standard tuning.
    void setTuningTable (const std::atomic<const tuning::Table*>* table) { tuningTable = table; }

    // The voice mode and glide settings are read through these parameters; without them the
    // synthesiser plays polyphonically without glide.
    void setParameters (const ParameterPointers* parameters);

    // Poly: the framework's voice allocation. Mono and Legato: one voice plays the last note
    // pressed; releasing it returns to the latest key still held. Mono restarts the envelopes
    // on every note, Legato only on a note played with no other key held. Glide ("glide_time",
    // "glide_mode") moves into a new note from the last one played (Poly) or from the voice's
    // own pitch (Mono, Legato), always or only while another key is held.
    void noteOn (int midiChannel, int midiNoteNumber, float velocity) override;
    void noteOff (int midiChannel, int midiNoteNumber, float velocity, bool allowTailOff) override;

    // Remembers each channel's pressure, so that a note started after the message feels it.
    void handleChannelPressure (int midiChannel, int channelPressureValue) override;

    // The keys held, in the order they were pressed (the last is the newest).
    int getNumHeldKeys() const noexcept { return numHeld; }

    // One output of renderRateGroups: samples at `factor` times the host rate,
    // and whether any voice sounded into them.
    struct RateTarget
    {
        float* samples = nullptr;
        int factor = 1;
        bool sounded = false;
    };

    // Renders the voices for host samples [firstHostSample, +numHostSamples) of
    // midi, each voice into the target of its rate (see FmVoice's rate factor);
    // a target holds numHostSamples × factor samples from 0. The events are
    // handled once each, in time order: an event at host sample p splits every
    // target at (p - firstHostSample) × factor, so all of them stay in step.
    void renderRateGroups (RateTarget* targets, int numTargets, const juce::MidiBuffer& midi,
                           int firstHostSample, int numHostSamples);

    // The framework's lock around rendering and note handling. Only the audio
    // thread takes it while playing; tests check that nothing else does.
    const juce::CriticalSection& getRenderLock() const noexcept { return lock; }

protected:
    // Renders our voices together (their notes side by side), each slot's samples added in
    // slot order as the framework's one-by-one rendering would.
    void renderVoices (juce::AudioBuffer<float>& outputAudio, int startSample,
                       int numSamples) override;
    using juce::Synthesiser::renderVoices;

private:
    // renderVoices (factor 0) or one rate group's part (factor > 0) of every voice, in order;
    // returns whether any rendered.
    bool renderSlots (juce::AudioBuffer<float>& output, int startSample, int numSamples,
                      int factor);
    static constexpr int kRenderedTogether = 64;

    struct HeldKey
    {
        int channel = 0;
        int note = 0;
        float velocity = 0.0f;
    };

    void pressKey (int midiChannel, int midiNoteNumber, float velocity);
    void releaseKey (int midiChannel, int midiNoteNumber);
    static FmVoice* asFmVoice (juce::SynthesiserVoice* voice);

    // Starts the note on `voice` (or on a free or stolen one when nullptr) the way `start`
    // says, with the channel's pressure; returns the voice that plays it.
    juce::SynthesiserVoice* startOn (juce::SynthesiserVoice* voice, int midiChannel,
                                     int midiNoteNumber, float velocity,
                                     const FmVoice::NoteStart& start);

    int voiceMode() const;
    bool glideWanted (bool keyWasHeld) const;
    // False for a key the loaded tuning leaves unmapped.
    bool isPlayable (int midiNoteNumber) const;

    const std::atomic<const tuning::Table*>* tuningTable = nullptr;
    const std::atomic<float>* voiceModeValue = nullptr;
    const std::atomic<float>* glideTimeValue = nullptr;
    const std::atomic<float>* glideModeValue = nullptr;

    static constexpr int kMaxHeldKeys = 128;
    std::array<HeldKey, kMaxHeldKeys> held {};
    int numHeld = 0;
    int lastNote = -1; // the last note started, for glides in Poly
    juce::SynthesiserVoice* monoVoice = nullptr;
    std::array<int, 17> channelPressure {}; // 0..127, by channel 1..16
};

#pragma once

#include "engine/Tuning.h"
#include "engine/Voice.h"
#include "synth/ParameterPointers.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

// Adapts one fm::Voice to juce::Synthesiser: copies the parameters into the
// voice before every block, passes the wheels on, and adds the voice's mono
// output into every channel.
class FmVoice : public juce::SynthesiserVoice
{
public:
    // `parameters` are the processor's raw parameter values; `tuningTable` holds
    // the note frequencies of a loaded tuning, or nullptr for standard tuning.
    FmVoice (const ParameterPointers& parameters, const std::atomic<float>& pitchBendAmount,
             const std::atomic<float>& modWheelAmount,
             const std::atomic<const tuning::Table*>& tuningTable);
    ~FmVoice() override;

    bool canPlaySound (juce::SynthesiserSound*) override;
    void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound*,
                    int currentPitchWheelPosition) override;
    void stopNote (float velocity, bool allowTailOff) override;
    void pitchWheelMoved (int) override;
    void controllerMoved (int, int) override;
    void aftertouchChanged (int newAftertouchValue) override;
    void channelPressureChanged (int newChannelPressureValue) override;

    // How the synthesiser asks the next startNote to begin, set right before it starts the
    // note on this slot (and used by that start only).
    struct NoteStart
    {
        // Moves the sounding note to the new pitch without restarting its envelopes (and the
        // synthesiser's stop of the old note in between leaves it sounding).
        bool legato = false;

        // Glide into the new note (over "glide_time") from this note's pitch, or from this
        // slot's own current pitch; neither: no glide.
        int glideFromNote = -1;
        bool glideFromCurrent = false;
    };

    void setNextStart (const NoteStart& start) { nextStart = start; }
    using juce::SynthesiserVoice::renderNextBlock;
    void renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample,
                          int numSamples) override;

    // Rebuilds the engine's parameter record from the raw parameter values and
    // applies the tone macros.
    void updateParamsFromApvts();

    const fm::Voice& getEngineVoice() const { return voice; }

    // True while the note this slot sounded before its latest note start is still
    // fading out.
    bool isFadingStolenNote() const { return fadeRemaining > 0; }

    // Ends the sound at once, fade included (used when the voices' rate changes,
    // where a note running on would be played at the wrong speed).
    void silence();

    // Multi-rate rendering (High quality): while on, each note runs at a multiple
    // of the synthesiser's rate chosen at its start from the highest pitch it starts at
    // (its key, or the pitch a glide down comes from) bent up by the bend range
    // (VoiceRateGroups::factorForFrequency); a legato change to a note that needs a
    // higher rate moves it there. While off, at the synthesiser's rate.
    // Set only while the voice is silent.
    void setMultiRate (bool on) { multiRate = on; }
    int getRateFactor() const { return voiceFactor; }

    // renderNextBlock for one rate group: renders the parts of this slot (its
    // note, a fading stolen note) that run at `factor` times the synthesiser's
    // rate, into output at that rate. Returns whether it rendered any.
    bool renderAtFactor (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples,
                         int factor);

    // renderNextBlock (factor 0) or renderAtFactor (factor > 0) for several slots at once:
    // their notes render side by side (fm::Voice::renderBlocks), and each slot's samples are
    // added in the order given, so the output is exactly that of the calls one after another.
    // Returns whether any slot rendered.
    static bool renderTogether (FmVoice* const* slots, int count,
                                juce::AudioBuffer<float>& outputBuffer, int startSample,
                                int numSamples, int factor);

    // How long a stolen note takes to fade out.
    static constexpr double kStealFadeSeconds = 0.003;

private:
    struct OperatorPointers
    {
        std::atomic<float>* wave = nullptr;
        std::atomic<float>* coarse = nullptr;
        std::atomic<float>* fine = nullptr;
        std::atomic<float>* level = nullptr;
        std::atomic<float>* attack = nullptr;
        std::atomic<float>* decay = nullptr;
        std::atomic<float>* sustain = nullptr;
        std::atomic<float>* release = nullptr;
    };

    void updateWheelTargets();

    // The note's frequency in the tuning in use (standard tuning without one).
    float frequencyOfNote (int midiNoteNumber) const;

    // The rate multiple a note needs whose highest unbent pitch is `frequency` (Hz).
    int factorForHighestPitch (double frequency) const;

    float pressure() const { return juce::jmax (channelPressure, notePressure); }

    // What a slot renders in this call: its fading stolen note, its note.
    struct Parts
    {
        bool fade = false;
        bool note = false;
    };

    // The start of a render call: reads the parameters and wheels when anything sounds here.
    Parts beginRender (int factor);

    // Renders up to numSamples (at most one scratch buffer) of the fading old note, ramped down
    // to silence, into fadeScratch, and returns how many.
    int renderStealFade (int numSamples);

    const std::atomic<float>& pitchBendAmount;
    const std::atomic<float>& modWheelAmount;
    const std::atomic<const tuning::Table*>& tuningTable;

    std::atomic<float>* algorithm = nullptr;
    std::array<OperatorPointers, 4> ops;
    std::atomic<float>* pitchAttack = nullptr;
    std::atomic<float>* pitchDecay = nullptr;
    std::atomic<float>* pitchSustain = nullptr;
    std::atomic<float>* pitchRelease = nullptr;
    std::atomic<float>* pitchDepth = nullptr;
    std::atomic<float>* lfoRate = nullptr;
    std::atomic<float>* lfoWave = nullptr;
    std::atomic<float>* lfoPitch = nullptr;
    std::atomic<float>* lfoLevel = nullptr;
    std::atomic<float>* macroBrightness = nullptr;
    std::atomic<float>* macroMovement = nullptr;
    std::atomic<float>* macroBody = nullptr;
    std::atomic<float>* macroSpace = nullptr;
    std::atomic<float>* bendRange = nullptr;
    std::array<std::atomic<float>*, 4> velocitySensitivity {};
    std::atomic<float>* lfoAmount = nullptr;
    std::atomic<float>* pressureVibrato = nullptr;
    std::atomic<float>* pressureBrightness = nullptr;
    std::atomic<float>* glideTime = nullptr;

    NoteStart nextStart;
    float noteVelocity = 1.0f;    // the sounding note's, 0..1
    float channelPressure = 0.0f; // 0..1, from channel pressure
    float notePressure = 0.0f;    // 0..1, from this note's polyphonic aftertouch

    fm::Voice voice;
    bool multiRate = false;
    int voiceFactor = 1; // voice runs at the synthesiser's rate × this

    // When a note starts while the engine voice still sounds (the slot was stolen,
    // or reused while its release rang on), the old note goes on in this copy of
    // the engine state and fades out over fadeLength samples instead of
    // stopping within one sample.
    fm::Voice fadingVoice;
    int fadeFactor = 1;
    int fadeLength = 0;
    int fadeRemaining = 0;

    // The framework steals a slot by stopping it without tail-off right before
    // the new note starts. The engine state from just before that stop is kept
    // here, so that the faded old note keeps its sound rather than jumping into
    // its release (an organ's release alone is a click).
    fm::Voice stoppedVoice;
    bool stoppedThisBlock = false;

    // Scratch space for one stretch of rendered samples.
    static constexpr int kChunkSize = 256;
    std::array<float, kChunkSize> scratch {};
    std::array<float, kChunkSize> fadeScratch {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FmVoice)
};

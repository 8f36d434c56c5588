#pragma once

#include "engine/Tuning.h"
#include "engine/Voice.h"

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
    // `tuningTable` holds the note frequencies of a loaded tuning, or nullptr
    // for standard tuning.
    FmVoice (juce::AudioProcessorValueTreeState& apvts, const std::atomic<float>& pitchBendAmount,
             const std::atomic<float>& modWheelAmount,
             const std::atomic<const tuning::Table*>& tuningTable);
    ~FmVoice() override;

    bool canPlaySound (juce::SynthesiserSound*) override;
    void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound*,
                    int currentPitchWheelPosition) override;
    void stopNote (float velocity, bool allowTailOff) override;
    void pitchWheelMoved (int) override;
    void controllerMoved (int, int) override;
    using juce::SynthesiserVoice::renderNextBlock;
    void renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample,
                          int numSamples) override;

    // Rebuilds the engine's parameter record from the raw parameter values and
    // applies the tone macros.
    void updateParamsFromApvts();

    const fm::Voice& getEngineVoice() const { return voice; }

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

    juce::AudioProcessorValueTreeState& apvts;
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

    fm::Voice voice;

    // Scratch space for one stretch of rendered samples.
    static constexpr int kChunkSize = 256;
    std::array<float, kChunkSize> scratch {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FmVoice)
};

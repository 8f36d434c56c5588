#pragma once

#include "engine/Adsr.h"
#include "engine/Algorithms.h"
#include "engine/VoiceParams.h"

#include <array>
#include <cstdint>

namespace fm
{

// The sound generator of one sounding note: four operators routed by one row of kAlgorithms,
// an amplitude envelope per operator, a pitch envelope, one LFO whose depth the owner sets
// (the modulation wheel, the LFO's own amount) and pressure deepens for pitch, pitch bend,
// a glide between notes and velocity.
//
// The owner writes `params`, the envelope times/levels, `bendTargetSemis`, `modDepthTarget`
// and `pressureDepthTarget` between calls; nothing here allocates, locks or throws.
struct Voice
{
    double sampleRate = 44100.0;
    VoiceParams params;
    std::array<Adsr, kNumOperators> opEnvelopes {};
    Adsr pitchEnvelope;
    std::array<double, kNumOperators> opPhases {}; // cycles, [0, 1)
    double lfoPhase = 0.0;                         // cycles, [0, 1)
    float noteFrequency = 440.0f;
    float velocity = 1.0f;
    float bendSemis = 0.0f;
    float bendTargetSemis = 0.0f;
    float modDepth = 0.0f;
    float modDepthTarget = 0.0f;
    float bendCoeff = 0.01f;
    float modCoeff = 0.005f;
    float pressureDepth = 0.0f;       // smoothed extra vibrato depth from pressure, 0..1
    float pressureDepthTarget = 0.0f; // written by the owner
    float glideSemis = 0.0f;          // pitch offset of a glide in progress, semitones
    float glideStep = 0.0f;           // its change per sample
    int glideRemaining = 0;           // samples until it reaches the note's own pitch
    bool active = false;

    // Called at every note start, before noteOn. A rate of 0 or below counts as 44100.
    void prepare (double newSampleRate) noexcept;

    // Restarts every envelope and operator phase from zero; the LFO runs on from where it
    // stopped. Bend and wheel jump to their targets.
    void noteOn (int midiNote, float newVelocity) noexcept;

    // Starts a glide into the note's pitch from `fromFrequency` (Hz), moving at a constant
    // rate in semitones so that it arrives after `seconds` whatever the interval. Call it after
    // noteOn; a time or an interval of 0 leaves the note at its own pitch.
    void glideFrom (float fromFrequency, float seconds) noexcept;

    // A legato change of note: the pitch moves to newFrequency (from where it is now, glide
    // included) over `seconds`, without restarting the envelopes, phases or LFO.
    void changeNote (float newFrequency, float seconds) noexcept;

    // The frequency the voice plays at this moment: the note's, moved by a glide in progress.
    float currentFrequency() const noexcept;

    // Releases all five envelopes; the voice sounds on through the releases.
    void noteOff() noexcept;

    // Copies the envelope times and levels of `params` into the five envelopes.
    void loadEnvelopeSettings() noexcept;

    // Advances one sample and returns it. Returns 0 and changes nothing while inactive.
    float render() noexcept;

    // Renders up to numSamples samples into out[0..k), overwriting, and returns k. The samples
    // and the final state are exactly those of k successive render() calls. Rendering stops
    // right after the sample on which the voice becomes inactive, so k < numSamples only then;
    // an inactive voice returns 0 and changes nothing.
    int renderBlock (float* out, int numSamples) noexcept;

    // Renders `count` voices side by side: voices[v] writes out[v][0..produced[v]) and ends
    // in the state its own renderBlock (out[v], numSamples) would give, sample for sample.
    // Working through them together lets the serial parts of one voice (the envelope steps, the
    // phase accumulators) overlap with those of the others.
    static void renderBlocks (Voice* const* voices, float* const* out, int* produced, int count,
                              int numSamples) noexcept;

    bool isActive() const noexcept { return active; }

    // renderBlock works through its range in chunks of at most this many samples.
    static constexpr int kChunkSize = 128;

    // renderBlocks takes the voices this many at a time.
    static constexpr int kSideBySide = 4;

private:
    static constexpr std::uint64_t kBitsOfOne = 0x3ff0000000000000u; // 1.0 as a double

    struct Chunk;

    // One chunk of at most kChunkSize samples for up to kSideBySide voices; counts[v] receives
    // the number of samples voice v rendered.
    static void renderChunks (Voice* const* voices, float* const* out, int* counts, int count,
                              int numSamples) noexcept;
    static void stepLfoPhases (Voice* const* voices, Chunk* chunks, int count) noexcept;
    static void advancePhases (Voice* const* voices, Chunk* chunks, int count) noexcept;

    void controlValues (Chunk& chunk) noexcept;
    void operators (Chunk& chunk, float* out) noexcept;

    double lfoIncrement() noexcept;
    float fineFactor (int op) noexcept;

    // Values whose inputs did not change since the last sample are reused. Each cache holds
    // the exact result of its expression for the inputs in its key (compared bit for bit), so
    // reusing it never changes a sample. The initial keys come with their exact results
    // (exp2 (0) is 1, 0 / 1 is 0), so no cache needs a separate "empty" state.
    std::array<std::uint32_t, kNumOperators> fineKey {}; // bits of `fine`
    std::array<float, kNumOperators> fineValue { 1.0f, 1.0f, 1.0f, 1.0f };

    std::uint32_t lfoKey = 0; // bits of `lfoRate`
    std::uint64_t lfoRateKey = kBitsOfOne;
    double lfoIncrementValue = 0.0;
};

} // namespace fm

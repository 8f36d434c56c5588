#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace fm
{

// One envelope generator. Every timed stage moves `level` one step of a one-pole approach
// towards its target per sample, so a stage time is a time constant, not a duration.
// The owner writes the four times/levels directly; the envelope reads them on every sample.
struct Adsr
{
    enum Stage : int
    {
        Idle = 0,
        Attack = 1,
        Decay = 2,
        Sustain = 3,
        Release = 4
    };

    int stage = Idle;
    double sampleRate = 44100.0;
    float level = 0.0f;
    float attack = 0.01f;
    float decay = 0.1f;
    float sustain = 0.7f;
    float release = 0.2f;

    // Starts the attack from zero, whatever the current stage.
    void noteOn() noexcept
    {
        stage = Attack;
        level = 0.0f;
    }

    // Moves a sounding envelope to its release; an idle one stays idle.
    void noteOff() noexcept
    {
        if (stage != Idle)
            stage = Release;
    }

    bool isIdle() const noexcept { return stage == Idle; }

    // Advances one sample and returns the envelope value.
    float next() noexcept;

    // Writes the next numSamples values (each exactly what next() would return) and returns
    // the index of the first sample after which the envelope is Idle, or numSamples if it is
    // still sounding at the end. An Idle envelope stays Idle, so the values after it are 0.
    int nextBlock (float* values, int numSamples) noexcept;

    // nextBlock for several envelopes over the same numSamples: envelope e writes values[e]
    // and reports idleAfter[e]. Values and final states are those of separate nextBlock
    // calls; the steps of the envelopes are interleaved sample by sample, so that their
    // independent one-pole chains overlap in the processor instead of running one after another.
    // Up to kMaxSideBySide envelopes (two voices' five) are stepped together; more are split
    // into groups of about equal size.
    static void nextBlocks (Adsr* const* envelopes, float* const* values, int* idleAfter, int count,
                            int numSamples) noexcept;

    static constexpr int kMaxSideBySide = 10;

private:
    // One step of a timed stage: `level` moves towards `target` by `factor` of the distance. The
    // one form of the step, for one envelope (T = float) and for several side by side (T = a
    // vector of floats, lane by lane the same IEEE operations).
    template <typename T>
    static T stepTowards (T level, T target, T factor) noexcept
    {
        return level + (target - level) * factor;
    }

    // (1 - coef) of the one-pole step for a stage time. expf is evaluated only when the
    // clamped time or the sample rate differs from the last call; the cached value is the
    // same float the expression yields, so every sample matches a per-sample evaluation.
    float stepFactor (float stageTime) noexcept
    {
        const float t = std::max (stageTime, 0.001f);

        if (!(t == cachedTime && sampleRate == cachedRate))
            refreshStepFactor (t);

        return cachedFactor;
    }

    void refreshStepFactor (float t) noexcept;

    // The current stage of one envelope while a chunk of samples is stepped (see trackFor).
    struct Track
    {
        Adsr* envelope;
        float* values;
        float level;
        float target;
        float factor;
        float centre;
        float lower;
        float upper;
        bool timed;       // Attack, Decay or Release
        bool throughNext; // every sample through next()
    };

    static Track trackFor (Adsr& envelope, float* values) noexcept;

    template <int count>
    static bool fillUntimed (const Track* tracks, int start, int numSamples) noexcept;

    template <int count>
    static int stepUntilLeaving (Track* tracks, int start, int numSamples) noexcept;

    template <int count>
    static void stepTracks (Adsr* const* envelopes, float* const* values, int* idleAfter,
                            int numSamples) noexcept;

    // stepTracks<1> .. stepTracks<kMaxSideBySide>, by group size less one.
    using Stepper = void (*) (Adsr* const*, float* const*, int*, int) noexcept;
    template <int... sizes>
    static constexpr std::array<Stepper, sizeof...(sizes)>
    steppers (std::integer_sequence<int, sizes...>) noexcept
    {
        return { { &Adsr::stepTracks<sizes + 1>... } };
    }

    float cachedTime = -1.0f; // never a valid clamped time, so the first call computes
    double cachedRate = 0.0;
    float cachedFactor = 0.0f;
};

// The step is single precision. For long stage times it can fall below half a unit in the
// last place of `level`, which then stops moving short of its threshold and would hold the
// stage forever. A step that leaves `level` unchanged while the leaving condition is unmet
// therefore ends the stage exactly as if the condition had been met; every other sample is
// the plain one-pole step.
inline float Adsr::next() noexcept
{
    switch (stage)
    {
        case Attack:
        {
            const float stepped = stepTowards (level, 1.0f, stepFactor (attack));

            if (stepped >= 0.999f || stepped == level)
            {
                level = 1.0f;
                stage = Decay;
                return 1.0f;
            }

            level = stepped;
            return level;
        }

        case Decay:
        {
            const float stepped = stepTowards (level, sustain, stepFactor (decay));

            if (std::abs (stepped - sustain) < 0.001f || stepped == level)
            {
                level = sustain;
                stage = Sustain;
                return sustain;
            }

            level = stepped;
            return level;
        }

        case Sustain:
            // `level` keeps the value it had on entering; the output follows `sustain` live.
            if (sustain <= 0.001f)
            {
                level = 0.0f;
                stage = Idle;
                return 0.0f;
            }

            return sustain;

        case Release:
        {
            const float stepped = stepTowards (level, 0.0f, stepFactor (release));

            if (stepped <= 0.001f || stepped == level)
            {
                level = 0.0f;
                stage = Idle;
                return 0.0f;
            }

            level = stepped;
            return level;
        }

        default:
            return 0.0f;
    }
}

} // namespace fm

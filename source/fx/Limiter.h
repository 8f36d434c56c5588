#pragma once

namespace fx
{

// The output's safety stage: keeps every sample within 0 dBFS without delaying the signal.
// While the signal stays at or below the threshold (about -1 dBFS) the gain is exactly 1 and
// the samples pass bit for bit. Above it a soft knee bends the peak level towards the ceiling,
// T + (1 - T) tanh ((p - T) / (1 - T)), with slope 1 at the threshold, and the gain that gives
// this level is taken at once (no look-ahead, so no latency), held for a moment and released
// slowly, so a loud chord is turned down as a whole rather than clipped wave by wave. Both
// channels share the gain, which keeps the stereo image. Only prepare computes anything
// rate-dependent; nothing allocates.
struct Limiter
{
    static constexpr float kThreshold = 0.89125094f; // -1 dBFS
    static constexpr float kCeiling = 1.0f;          // 0 dBFS, never exceeded
    static constexpr double kHoldSeconds = 0.05;     // a whole cycle of 20 Hz
    static constexpr double kReleaseSeconds = 0.15;  // time constant of the way back to 1

    // Gain applied to the latest sample; 1 while nothing has gone over the threshold.
    float gain = 1.0f;
    // 1 - gain, the quantity the release shrinks.
    float reduction = 0.0f;
    // Samples left before the release starts.
    int holdLeft = 0;
    int holdSamples = 2400;
    float releaseFactor = 0.99986f;

    // Hold and release for the rate (44100 when it is 0 or below); resets.
    void prepare (double sampleRate);
    // Back to a gain of exactly 1.
    void reset() noexcept;
    // A run of frames in place; right == nullptr for a mono buffer. A sample that is not
    // finite passes unchanged (the processor's guard silences such a block and resets).
    void process (float* left, float* right, int numFrames) noexcept;
    // Advances hold and release by numFrames frames of silence, as process would.
    void skipSilence (int numFrames) noexcept;

    // One sample of hold, or else of release.
    void release() noexcept;

    // The knee: the level a peak of p comes out at (p above the threshold).
    static float kneeLevel (float peak) noexcept;
};

} // namespace fx

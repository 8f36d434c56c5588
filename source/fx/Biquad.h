#pragma once

// One second-order filter section in direct form I, with the low-pass and
// high-pass coefficients of the well-known audio-EQ cookbook.
struct Biquad
{
    enum Type
    {
        off = 0,
        lowpass = 1,
        highpass = 2
    };

    int type = off;
    double sampleRate = 44100.0;
    float cutoff = 18000.0f;
    float resonance = 0.707f;
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;

    // Recomputes the coefficients from type, cutoff, resonance and sampleRate.
    // The cookbook section is only stable below half the sample rate, so the
    // cutoff used here is limited to 0.49 x sampleRate.
    void updateCoefficients();

    // Clears the last two inputs and outputs.
    void resetState();

    // Filters numSamples samples in place (does nothing when the type is off).
    void process (float* samples, int numSamples);

    // True when +0 input would come out as +0 and leave the state as it is: the type is off,
    // or the last inputs and outputs are all +0 and the coefficients finite with b0 >= 0.
    bool passesSilenceUnchanged() const noexcept;

    static constexpr float kMaxCutoffFraction = 0.49f;
};

// The output filter judged by what it does to sound: the measured gain of a
// steady sine through the filter, not its coefficients.
#include "fx/Biquad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr double kPi = 3.14159265358979323846;

// Gain in dB of a sine of `frequency` through a freshly reset filter, measured
// as the output's RMS over the last quarter second after a settling second.
double gainDb (int type, float cutoff, float q, double rate, double frequency)
{
    Biquad f;
    f.type = type;
    f.sampleRate = rate;
    f.cutoff = cutoff;
    f.resonance = q;
    f.updateCoefficients();
    f.resetState();

    const int settle = (int) rate;
    const int measure = (int) (rate / 4.0);
    std::vector<float> x ((size_t) (settle + measure));
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = (float) (0.5 * std::sin (2.0 * kPi * frequency * (double) i / rate));

    std::vector<float> y = x;
    f.process (y.data(), (int) y.size());

    double inEnergy = 0.0, outEnergy = 0.0;
    for (size_t i = (size_t) settle; i < x.size(); ++i)
    {
        inEnergy += (double) x[i] * x[i];
        outEnergy += (double) y[i] * y[i];
    }
    return 10.0 * std::log10 (outEnergy / inEnergy);
}

// A DC input held long enough for the filter to settle.
double dcGainDb (int type, float cutoff, double rate)
{
    Biquad f;
    f.type = type;
    f.sampleRate = rate;
    f.cutoff = cutoff;
    f.resonance = 0.707f;
    f.updateCoefficients();
    std::vector<float> y ((size_t) rate, 1.0f);
    f.process (y.data(), (int) y.size());
    return 20.0 * std::log10 (std::max (1e-12, (double) std::abs (y.back())));
}

constexpr double kRates[] = { 44100.0, 48000.0, 96000.0 };
} // namespace

TEST (BiquadResponse, LowPassPassesTheBassMeetsMinusThreeDbAtCutoffAndFallsTwelveDbAnOctave)
{
    for (double rate : kRates)
        for (float cutoff : { 200.0f, 1000.0f, 4000.0f, 12000.0f })
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, cutoff " << cutoff);
            EXPECT_NEAR (dcGainDb (Biquad::lowpass, cutoff, rate), 0.0, 0.01);
            EXPECT_NEAR (gainDb (Biquad::lowpass, cutoff, 0.707f, rate, cutoff / 8.0), 0.0, 0.1);
            EXPECT_NEAR (gainDb (Biquad::lowpass, cutoff, 0.707f, rate, cutoff), -3.01, 0.1);

            // Two and three octaves above: a second-order slope, where the
            // bilinear transform's squeeze towards half the rate is still small.
            if (cutoff * 8.0 > rate / 4.0)
                continue;
            const double twoOctaves = gainDb (Biquad::lowpass, cutoff, 0.707f, rate, cutoff * 4.0);
            const double threeOctaves =
                gainDb (Biquad::lowpass, cutoff, 0.707f, rate, cutoff * 8.0);
            EXPECT_LT (twoOctaves, -23.0);
            // 12 dB an octave, a little steeper as the zero at half the rate nears.
            EXPECT_GT (twoOctaves - threeOctaves, 11.0);
            EXPECT_LT (twoOctaves - threeOctaves, 14.0);
        }
}

TEST (BiquadResponse, HighPassBlocksDcMeetsMinusThreeDbAtCutoffAndRisesTwelveDbAnOctave)
{
    for (double rate : kRates)
        for (float cutoff : { 400.0f, 1000.0f, 4000.0f })
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, cutoff " << cutoff);
            EXPECT_LT (dcGainDb (Biquad::highpass, cutoff, rate), -100.0);
            EXPECT_NEAR (gainDb (Biquad::highpass, cutoff, 0.707f, rate, cutoff * 4.0), 0.0, 0.1);
            EXPECT_NEAR (gainDb (Biquad::highpass, cutoff, 0.707f, rate, cutoff), -3.01, 0.1);

            const double twoOctaves = gainDb (Biquad::highpass, cutoff, 0.707f, rate, cutoff / 4.0);
            const double threeOctaves =
                gainDb (Biquad::highpass, cutoff, 0.707f, rate, cutoff / 8.0);
            EXPECT_LT (twoOctaves, -23.0);
            EXPECT_NEAR (twoOctaves - threeOctaves, 12.0, 1.5);
        }
}

TEST (BiquadResponse, ResonanceRaisesTheCutoffGainToQ)
{
    // At the cutoff a second-order section's gain is Q (in dB, 20 log10 Q).
    for (double rate : kRates)
        for (float q : { 2.0f, 5.0f, 10.0f })
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, Q " << q);
            EXPECT_NEAR (gainDb (Biquad::lowpass, 1000.0f, q, rate, 1000.0),
                         20.0 * std::log10 ((double) q), 0.2);
            EXPECT_NEAR (gainDb (Biquad::highpass, 1000.0f, q, rate, 1000.0),
                         20.0 * std::log10 ((double) q), 0.2);
        }
}

TEST (BiquadResponse, OffLeavesTheSignalAlone)
{
    Biquad f;
    f.type = Biquad::off;
    f.updateCoefficients();
    std::vector<float> y { 0.25f, -1.0f, 0.5f, 3.0f };
    const auto x = y;
    f.process (y.data(), (int) y.size());
    EXPECT_EQ (y, x);
}

// BS.1770 loudness and true peak on signals whose answers are known: the K-weighting
// stages against the recommendation's 48 kHz coefficients, a 997 Hz sine (where K-weighting
// and the -0.691 offset cancel) in one and both channels, both gates, the weighting's bass
// cut, and a true peak between the samples.
#include "Loudness.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace render;

namespace
{
constexpr double kRate = 48000.0;
constexpr double kPi = 3.14159265358979323846;

struct Segment
{
    double seconds, hz, amplitude, phase;
};

// Stereo: each segment's sine in the left channel and, unless leftOnly, the right one.
juce::AudioBuffer<float> sines (const std::vector<Segment>& segments, bool leftOnly = false)
{
    int total = 0;
    for (const auto& s : segments)
        total += (int) std::lround (s.seconds * kRate);
    juce::AudioBuffer<float> b (2, total);
    b.clear();
    int at = 0;
    for (const auto& s : segments)
    {
        const int n = (int) std::lround (s.seconds * kRate);
        for (int i = 0; i < n; ++i)
        {
            const auto x =
                (float) (s.amplitude * std::sin (2.0 * kPi * s.hz * i / kRate + s.phase));
            b.setSample (0, at + i, x);
            b.setSample (1, at + i, leftOnly ? 0.0f : x);
        }
        at += n;
    }
    return b;
}

double dbOf (double amplitude)
{
    return 20.0 * std::log10 (amplitude);
}
} // namespace

TEST (Loudness, KWeightingAt48kHzIsTheRecommendationsFilter)
{
    const auto shelf = kWeightingShelf (48000.0);
    EXPECT_NEAR (shelf.b0, 1.53512485958697, 1e-9);
    EXPECT_NEAR (shelf.b1, -2.69169618940638, 1e-9);
    EXPECT_NEAR (shelf.b2, 1.19839281085285, 1e-9);
    EXPECT_NEAR (shelf.a1, -1.69065929318241, 1e-9);
    EXPECT_NEAR (shelf.a2, 0.73248077421585, 1e-9);
    const auto highPass = kWeightingHighPass (48000.0);
    EXPECT_EQ (highPass.b0, 1.0);
    EXPECT_EQ (highPass.b1, -2.0);
    EXPECT_EQ (highPass.b2, 1.0);
    EXPECT_NEAR (highPass.a1, -1.99004745483398, 1e-9);
    EXPECT_NEAR (highPass.a2, 0.99007225036621, 1e-9);
}

TEST (Loudness, IntegratedLoudnessOfKnownSignals)
{
    struct Case
    {
        const char* what;
        juce::AudioBuffer<float> audio;
        double lufs, tolerance;
    };

    const double a = std::pow (10.0, -20.0 / 20.0);
    const Case cases[] = {
        { "997 Hz at -20 dBFS in both channels", sines ({ { 5, 997, a, 0 } }), -20.0, 0.05 },
        { "the same in one channel", sines ({ { 5, 997, a, 0 } }, true), -23.01, 0.05 },
        // The blocks that straddle an edge count with their silent part, as the
        // recommendation has it: a few tenths of a dB under the sine alone.
        { "silence around it is gated out",
          sines ({ { 3, 997, 0, 0 }, { 5, 997, a, 0 }, { 6, 997, 0, 0 } }), -20.25, 0.05 },
        { "a passage 30 dB down falls under the relative gate",
          sines ({ { 5, 997, a, 0 }, { 5, 997, a * 0.0316, 0 } }), -20.13, 0.05 },
        { "a passage 6 dB down counts", sines ({ { 5, 997, a, 0 }, { 5, 997, a * 0.5, 0 } }), -22.0,
          0.2 },
        { "40 Hz is weighted down by several dB", sines ({ { 5, 40, a, 0 } }), -25.0, 1.5 },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (integratedLoudnessLufs (c.audio, kRate), c.lufs, c.tolerance) << c.what;

    juce::AudioBuffer<float> silent (2, 48000);
    silent.clear();
    EXPECT_TRUE (std::isinf (integratedLoudnessLufs (silent, kRate)));
}

TEST (Loudness, TruePeakFindsThePeakBetweenSamples)
{
    struct Case
    {
        const char* what;
        Segment sine;
        double truePeakDb, tolerance;
    };

    const Case cases[] = {
        // A quarter of the rate, 45 degrees off: every sample at 0.707 of the crest.
        { "fs/4 between its samples", { 1, kRate / 4, 0.5, kPi / 4 }, dbOf (0.5), 0.05 },
        { "1 kHz, crest near a sample", { 1, 1000, 0.8, 0 }, dbOf (0.8), 0.02 },
        { "11 kHz", { 1, 11025, 0.9, 0.3 }, dbOf (0.9), 0.1 },
    };

    for (const auto& c : cases)
    {
        // Faded in and out over 50 ms: a sine that starts or stops at once overshoots
        // between its first and last samples, as any step does.
        auto audio = sines ({ c.sine });
        const int fade = 2400, n = audio.getNumSamples();
        for (int ch = 0; ch < 2; ++ch)
        {
            audio.applyGainRamp (ch, 0, fade, 0.0f, 1.0f);
            audio.applyGainRamp (ch, n - fade, fade, 1.0f, 0.0f);
        }
        EXPECT_NEAR (truePeakDb (audio), c.truePeakDb, c.tolerance) << c.what;
        EXPECT_GE (truePeakDb (audio) + 1e-9,
                   dbOf (audio.getMagnitude (0, 0, audio.getNumSamples())))
            << c.what;
    }
}

// The output limiter: samples at or below the threshold pass bit for bit, nothing ever comes
// out above 0 dBFS, the knee joins the straight line without a step, both channels share one
// gain, and once a loud passage has been released the samples pass unchanged again.
#include "fx/Limiter.h"

#include "FxTestSignal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;

std::vector<float> sine (float amplitude, double hz, int length, int start = 0)
{
    std::vector<float> s ((size_t) length);
    for (int i = 0; i < length; ++i)
        s[(size_t) i] = amplitude * (float) std::sin (2.0 * M_PI * hz * (start + i) / kRate);
    return s;
}

float peakOf (const std::vector<float>& s, int from = 0)
{
    float p = 0.0f;
    for (size_t i = (size_t) from; i < s.size(); ++i)
        p = std::max (p, std::abs (s[i]));
    return p;
}

fx::Limiter preparedLimiter()
{
    fx::Limiter limiter;
    limiter.prepare (kRate);
    return limiter;
}
} // namespace

TEST (Limiter, SignalsAtOrBelowTheThresholdPassBitForBit)
{
    struct Case
    {
        const char* what;
        std::vector<float> left, right;
    };

    const float t = fx::Limiter::kThreshold;
    std::vector<float> atThreshold (4800, t);
    for (size_t i = 1; i < atThreshold.size(); i += 2)
        atThreshold[i] = -t;

    const std::vector<Case> cases = {
        { "sine at the threshold, both sides", sine (t, 440.0, 9600), sine (t, 441.0, 9600) },
        { "noise at the threshold, left only", fxtest::Noise (7, t).take (9600),
          std::vector<float> (9600, 0.0f) },
        { "full-scale square at the threshold", atThreshold, atThreshold },
        { "a tiny signal", sine (1.0e-6f, 50.0, 4800), sine (-1.0e-6f, 50.0, 4800) },
    };

    for (const auto& c : cases)
    {
        auto limiter = preparedLimiter();
        auto left = c.left, right = c.right;
        limiter.process (left.data(), right.data(), (int) left.size());
        EXPECT_EQ (left, c.left) << c.what;
        EXPECT_EQ (right, c.right) << c.what;
        EXPECT_EQ (limiter.gain, 1.0f) << c.what;
    }
}

TEST (Limiter, NoSampleEverAboveZeroDbfs)
{
    struct Case
    {
        const char* what;
        std::vector<float> signal;
    };

    std::vector<float> impulses (9600, 0.0f);
    for (size_t i = 0; i < impulses.size(); i += 997)
        impulses[i] = (i / 997) % 2 == 0 ? 50.0f : -3.0f;

    std::vector<Case> cases = {
        { "sine just over the threshold", sine (0.9f, 100.0, 48000) },
        { "sine at 0 dBFS", sine (1.0f, 1000.0, 48000) },
        { "sine at +6 dBFS", sine (2.0f, 30.0, 48000) },
        { "sine at +22 dBFS", sine (12.6f, 55.0, 48000) },
        { "sine at +60 dBFS", sine (1000.0f, 7000.0, 48000) },
        { "noise at +20 dBFS", fxtest::Noise (3, 10.0f).take (48000) },
        { "isolated impulses", impulses },
        { "largest float", std::vector<float> (64, std::numeric_limits<float>::max()) },
    };

    for (const auto& c : cases)
        for (bool stereo : { false, true })
        {
            auto limiter = preparedLimiter();
            auto left = c.signal, right = c.signal;
            std::reverse (right.begin(), right.end());
            limiter.process (left.data(), stereo ? right.data() : nullptr, (int) left.size());
            EXPECT_LE (peakOf (left), 1.0f) << c.what << (stereo ? ", stereo" : ", mono");
            if (stereo)
            {
                EXPECT_LE (peakOf (right), 1.0f) << c.what << ", stereo, right";
            }
        }
}

// A steady sine's output level against its input level: continuous (no step where the knee
// begins), rising, and approaching but never passing 0 dBFS.
TEST (Limiter, KneeIsSmoothAndRising)
{
    float previousOut = 0.0f;
    float previousIn = 0.0f;

    for (float inDb = -3.0f; inDb <= 24.0f; inDb += 0.25f)
    {
        const float in = std::pow (10.0f, inDb / 20.0f);
        auto limiter = preparedLimiter();
        auto s = sine (in, 200.0, 24000);
        limiter.process (s.data(), nullptr, (int) s.size());
        const float out = peakOf (s, 12000);

        if (in <= fx::Limiter::kThreshold)
        {
            EXPECT_FLOAT_EQ (out, peakOf (sine (in, 200.0, 24000), 12000)) << inDb << " dB";
        }

        EXPECT_LE (out, 1.0f) << inDb << " dB";
        EXPECT_GE (out, previousOut - 1.0e-6f) << inDb << " dB";
        // The slope never exceeds 1 (a step at the knee would).
        if (previousIn > 0.0f)
        {
            EXPECT_LE (out - previousOut, (in - previousIn) * 1.001f) << inDb << " dB";
        }

        previousOut = out;
        previousIn = in;
    }
}

TEST (Limiter, OneGainForBothChannels)
{
    auto limiter = preparedLimiter();
    auto left = sine (4.0f, 110.0, 4800);
    auto right = sine (0.5f, 330.0, 4800);
    const auto leftIn = left, rightIn = right;
    limiter.process (left.data(), right.data(), (int) left.size());

    // The quiet right channel is turned down exactly as far as the loud left one.
    int compared = 0;
    for (size_t i = 0; i < right.size(); ++i)
        if (std::abs (leftIn[i]) > 1.0f && std::abs (rightIn[i]) > 0.1f)
        {
            const float leftGain = left[i] / leftIn[i];
            ASSERT_NEAR (right[i] / rightIn[i], leftGain, 1.0e-6f * leftGain) << i;
            ++compared;
        }
    EXPECT_GT (compared, 1000);
    EXPECT_LT (limiter.gain, 0.3f);
}

// After a loud burst and the release, the gain is exactly 1 again, and so the samples pass
// unchanged; the release takes the gain back gradually, without a jump.
TEST (Limiter, ReleasesBackToBitIdentity)
{
    for (bool silenceSkipped : { false, true })
    {
        auto limiter = preparedLimiter();
        auto loud = sine (8.0f, 220.0, 4800);
        limiter.process (loud.data(), nullptr, (int) loud.size());
        ASSERT_LT (limiter.gain, 0.2f);

        float previous = limiter.gain;
        int quietFrames = 0;

        while (limiter.gain != 1.0f && quietFrames < 10 * 48000)
        {
            if (silenceSkipped)
                limiter.skipSilence (1);
            else
            {
                float quiet = 0.5f;
                limiter.process (&quiet, nullptr, 1);
            }
            EXPECT_LE (limiter.gain - previous, 1.0e-3f);
            previous = limiter.gain;
            ++quietFrames;
        }

        // Hold 50 ms, then a 150 ms time constant down to 0.001 % from about 87 %.
        EXPECT_GT (quietFrames, 48000 * 0.05 + 48000 * 0.15 * 10.0);
        EXPECT_LT (quietFrames, 48000 * 0.05 + 48000 * 0.15 * 12.0);

        const auto below = sine (fx::Limiter::kThreshold, 440.0, 4800);
        auto after = below;
        limiter.process (after.data(), nullptr, (int) after.size());
        EXPECT_EQ (after, below) << (silenceSkipped ? "skipped silence" : "processed silence");
    }
}

TEST (Limiter, NonFiniteSamplesPassAndResetRecovers)
{
    auto limiter = preparedLimiter();
    std::vector<float> s { 0.5f, std::numeric_limits<float>::quiet_NaN(), 0.5f };
    limiter.process (s.data(), nullptr, 3);
    EXPECT_TRUE (std::isnan (s[1]));
    EXPECT_EQ (limiter.gain, 1.0f);

    float inf = std::numeric_limits<float>::infinity();
    limiter.process (&inf, nullptr, 1);
    limiter.reset();
    auto below = sine (0.8f, 440.0, 480);
    auto after = below;
    limiter.process (after.data(), nullptr, (int) after.size());
    EXPECT_EQ (after, below);
}

/*
 * Measures finished audio in two independent ways: gated loudness in LUFS, after ITU-R BS.1770,
 * and true peak in dB. For loudness, each channel passes through the two K-weighting biquads, the
 * squared output becomes running sums, and overlapping blocks cut from those sums are averaged
 * through two gates. The true peak starts from the largest sample and raises it by interpolating
 * between samples with a windowed sinc. Nothing is kept between calls, so the order of calls does
 * not matter.
 */
#include "Loudness.h"

#include "Measurements.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace render
{
namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kBlockSeconds = 0.4;
constexpr double kHopSeconds = 0.1;
constexpr double kAbsoluteGateLufs = -70.0;
constexpr double kRelativeGateLu = -10.0;
// Offsets the gain the K-weighting has near 1 kHz; a weighted power of 1.0 reads -0.691 LUFS.
constexpr double kLoudnessOffset = -0.691;

// The interpolation kernel of the true peak: a sinc over +-kHalfTaps input samples under a
// Hann window.
constexpr int kOversampling = 4;
constexpr int kHalfTaps = 16;

// The filter state starts at zero for each call, so a channel has to be passed whole: splitting it
// would restart the filters at each piece.
std::vector<double> kWeighted (const float* x, int n, double sampleRate)
{
    std::vector<double> y ((size_t) n);

    // Two biquads in series, in double precision.
    const auto shelf = kWeightingShelf (sampleRate);
    const auto highPass = kWeightingHighPass (sampleRate);
    double sx1 = 0, sx2 = 0, sy1 = 0, sy2 = 0, hx1 = 0, hx2 = 0, hy1 = 0, hy2 = 0;

    for (int i = 0; i < n; ++i)
    {
        const double in = x[i];
        const double s =
            shelf.b0 * in + shelf.b1 * sx1 + shelf.b2 * sx2 - shelf.a1 * sy1 - shelf.a2 * sy2;
        sx2 = sx1;
        sx1 = in;
        sy2 = sy1;
        sy1 = s;
        const double h = highPass.b0 * s + highPass.b1 * hx1 + highPass.b2 * hx2 -
                         highPass.a1 * hy1 - highPass.a2 * hy2;
        hx2 = hx1;
        hx1 = s;
        hy2 = hy1;
        hy1 = h;
        y[(size_t) i] = h;
    }

    return y;
}

// Weight of an input sample at distance t, in samples, from the interpolated point. t = 0 is
// answered apart because the sinc would divide zero by zero; the window reaches zero at kHalfTaps,
// so the cut-off there makes no step.
double kernel (double t)
{
    if (t == 0.0)
        return 1.0;
    if (std::abs (t) >= kHalfTaps)
        return 0.0;
    const double window = 0.5 + 0.5 * std::cos (kPi * t / kHalfTaps);
    return std::sin (kPi * t) / (kPi * t) * window;
}
} // namespace

// Gain is 1 at DC and rises to vh, about 1.585 or 4 dB, at the top. The a terms are those of the
// denominator 1 + a1 z^-1 + a2 z^-2, which is why kWeighted subtracts them.
KWeightingStage kWeightingShelf (double sampleRate)
{
    // The analogue shelf behind the 48 kHz coefficients of the recommendation, put through
    // the bilinear transform for the rate.
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan (kPi * f0 / sampleRate);
    const double vh = std::pow (10.0, gainDb / 20.0);
    const double vb = std::pow (vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return { (vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0,
             (vh - vb * k / q + k * k) / a0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0 };
}

// The numerator stays 1, -2, 1 as in the recommendation, not divided by a0; at 48 kHz this leaves
// a passband gain of about 1.005.
KWeightingStage kWeightingHighPass (double sampleRate)
{
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan (kPi * f0 / sampleRate);
    const double a0 = 1.0 + k / q + k * k;
    return { 1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0 };
}

// Channels are added with equal weight, so the same signal in two channels reads about 3 dB above
// one.
double integratedLoudnessLufs (const juce::AudioBuffer<float>& audio, double sampleRate)
{
    const int n = audio.getNumSamples();
    const int block = (int) std::lround (kBlockSeconds * sampleRate);
    const int hop = (int) std::lround (kHopSeconds * sampleRate);

    // Running sums of the weighted power, summed over the channels.
    std::vector<double> sums ((size_t) n + 1, 0.0);

    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
    {
        const auto y = kWeighted (audio.getReadPointer (ch), n, sampleRate);
        double running = 0.0;

        for (int i = 0; i < n; ++i)
        {
            running += y[(size_t) i] * y[(size_t) i];
            // sums[i] ends as the power of the samples before i over all channels, so any block
            // costs one subtraction.
            sums[(size_t) i + 1] += running;
        }
    }

    std::vector<double> powers;

    // At 48 kHz a block is 19200 samples and a hop 4800, so one second gives 7 blocks. Only full
    // blocks count: audio shorter than 0.4 s gives none and ends as minus infinity.
    for (int start = 0; start + block <= n; start += hop)
        powers.push_back ((sums[(size_t) (start + block)] - sums[(size_t) start]) / block);

    auto loudness = [] (double power)
    {
        return power > 0.0 ? kLoudnessOffset + 10.0 * std::log10 (power)
                           : -std::numeric_limits<double>::infinity();
    };

    // Averages power, not decibels, over the blocks strictly above the gate; 0 means that none
    // passed.
    auto gatedMean = [&] (double gateLufs)
    {
        double sum = 0.0;
        int count = 0;

        for (double p : powers)
            if (loudness (p) > gateLufs)
            {
                sum += p;
                ++count;
            }

        return count > 0 ? sum / count : 0.0;
    };

    const double absoluteMean = gatedMean (kAbsoluteGateLufs);

    if (absoluteMean <= 0.0)
        return -std::numeric_limits<double>::infinity();

    const double relativeGate = loudness (absoluteMean) + kRelativeGateLu;
    // A first mean of -20 LUFS sets the gate at -30. One of -65 would set it at -75, so the
    // maximum keeps blocks under -70 out.
    return loudness (gatedMean (std::max (relativeGate, kAbsoluteGateLufs)));
}

double truePeakDb (const juce::AudioBuffer<float>& audio)
{
    // The kernel's values for the three points between two samples.
    std::vector<double> taps ((size_t) ((kOversampling - 1) * 2 * kHalfTaps));

    // Phase 1 with m = 0 is stored at index 15 and weighs the sample 0.25 away.
    for (int phase = 1; phase < kOversampling; ++phase)
        for (int m = -kHalfTaps + 1; m <= kHalfTaps; ++m)
            taps[(size_t) ((phase - 1) * 2 * kHalfTaps + (m + kHalfTaps - 1))] =
                kernel ((double) phase / kOversampling - m);

    double peak = 0.0;

    // The sample peak over all channels comes first, since the loop below computes only points
    // between samples and needs a level to skip against.
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        peak = std::max (peak, (double) audio.getMagnitude (ch, 0, audio.getNumSamples()));

    const int n = audio.getNumSamples();

    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
    {
        const float* x = audio.getReadPointer (ch);

        for (int i = 0; i + 1 < n; ++i)
        {
            // An overshoot between two samples stays within a few dB of them: the stretches
            // well under the peak cannot hold the true peak and are skipped.
            if (std::max (std::abs (x[i]), std::abs (x[i + 1])) < 0.5 * peak)
                continue;

            for (int phase = 1; phase < kOversampling; ++phase)
            {
                const double* t = taps.data() + (phase - 1) * 2 * kHalfTaps;
                double v = 0.0;

                for (int m = -kHalfTaps + 1; m <= kHalfTaps; ++m)
                {
                    const int at = i + m;
                    // Samples beyond either end count as silence.
                    if (at >= 0 && at < n)
                        v += t[m + kHalfTaps - 1] * x[at];
                }

                // A higher peak also raises the skip threshold for the gaps and channels still to
                // come.
                peak = std::max (peak, std::abs (v));
            }
        }
    }

    return gainToDb (peak);
}
} // namespace render

#include "timbre/TimbreFeatures.h"

#include "timbre/Fft.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <utility>

namespace timbre
{
namespace
{
constexpr int kFrameOrder = 12; // 4096 samples, 11.7 Hz per bin
constexpr int kHop = 1024;
constexpr double kAttackFramesSeconds = 0.15; // frames starting before this make the attack
constexpr double kSustainFromSeconds = 0.6;   // frames starting from here make the sustain
constexpr double kLowestBandTopHz = 250.0;
constexpr int kHarmonicFrameOrder = 14; // 16384 samples, 2.9 Hz per bin
// Partials are judged against the harmonics of an octave below the note, so that
// a sub-octave carrier (ratio 0.5) still counts as harmonic.
constexpr double kHarmonicBaseHz = 261.6255653005986 / 2.0;
constexpr double kHarmonicLowHz = 100.0;
constexpr double kHarmonicHighHz = 6000.0;
constexpr double kEnvelopeWindowSeconds = 0.010;
constexpr double kFloorDb = -90.0;
constexpr double kTiny = 1.0e-12;

double toDb (double power)
{
    return std::max (kFloorDb, 10.0 * std::log10 (power + kTiny));
}

int samplesOf (double seconds)
{
    return (int) std::lround (seconds * kProbeSampleRate);
}

// Power spectrum (bins 0 .. n/2 - 1) of the Hann-windowed frame starting at start;
// samples past the end count as silence.
std::vector<double> powerSpectrum (const Fft& fft, const std::vector<float>& window,
                                   const std::vector<float>& samples, int start)
{
    const int n = fft.size();
    std::vector<std::complex<float>> frame ((size_t) n);

    for (int i = 0; i < n; ++i)
    {
        const auto s = (size_t) (start + i);
        const float x = s < samples.size() ? samples[s] : 0.0f;
        frame[(size_t) i] = { x * window[(size_t) i], 0.0f };
    }

    fft.perform (frame.data());

    std::vector<double> power ((size_t) n / 2);

    for (int k = 0; k < n / 2; ++k)
        power[(size_t) k] = (double) std::norm (frame[(size_t) k]);

    return power;
}

double binHz (int k, int n)
{
    return (double) k * kProbeSampleRate / (double) n;
}

// Power-weighted mean frequency, in octaves above 1 Hz (0 for silence).
double centroidOctaves (const std::vector<double>& power, int n)
{
    double weighted = 0.0, total = 0.0;

    for (int k = 1; k < (int) power.size(); ++k)
    {
        weighted += power[(size_t) k] * binHz (k, n);
        total += power[(size_t) k];
    }

    return total > kTiny ? std::log2 (std::max (1.0, weighted / total)) : 0.0;
}

void bandLevels (const std::vector<double>& power, int n, Features& out, int first)
{
    std::array<double, kNumBands> bands {};
    double total = 0.0;

    for (int k = 1; k < (int) power.size(); ++k)
    {
        const double hz = binHz (k, n);
        const int band = hz < kLowestBandTopHz
                             ? 0
                             : std::min (kNumBands - 1,
                                         1 + (int) std::floor (std::log2 (hz / kLowestBandTopHz)));
        bands[(size_t) band] += power[(size_t) k];
        total += power[(size_t) k];
    }

    for (int b = 0; b < kNumBands; ++b)
        out[(size_t) (first + b)] =
            (float) (total > kTiny ? toDb (bands[(size_t) b] / total) : kFloorDb);
}

// Mean of the power spectra of the frames starting in [from, to).
std::vector<double> meanSpectrum (const Fft& fft, const std::vector<float>& window,
                                  const std::vector<float>& samples, int from, int to)
{
    std::vector<double> sum ((size_t) fft.size() / 2, 0.0);
    int frames = 0;

    for (int start = from; start < to; start += kHop, ++frames)
    {
        const auto p = powerSpectrum (fft, window, samples, start);

        for (size_t k = 0; k < sum.size(); ++k)
            sum[k] += p[k];
    }

    for (auto& v : sum)
        v /= (double) std::max (1, frames);

    return sum;
}

double meanPower (const std::vector<float>& samples, int from, int to)
{
    from = std::max (0, from);
    to = std::min ((int) samples.size(), to);
    double sum = 0.0;

    for (int i = from; i < to; ++i)
        sum += (double) samples[(size_t) i] * (double) samples[(size_t) i];

    return to > from ? sum / (double) (to - from) : 0.0;
}
} // namespace

Features measure (const std::vector<float>& samples)
{
    Features f {};
    const Fft fft (kFrameOrder);
    const int n = fft.size();
    const auto window = hannWindow (n);
    const int holdEnd = samplesOf (kProbeHoldSeconds);

    // Band levels and centroids of the attack and of the sustain.
    const auto attack = meanSpectrum (fft, window, samples, 0, samplesOf (kAttackFramesSeconds));
    const auto sustain =
        meanSpectrum (fft, window, samples, samplesOf (kSustainFromSeconds), holdEnd - n + 1);
    bandLevels (attack, n, f, attackBands);
    bandLevels (sustain, n, f, sustainBands);
    f[attackCentroid] = (float) centroidOctaves (attack, n);
    f[sustainCentroid] = (float) centroidOctaves (sustain, n);

    // Movement: how far the centroid of the held note's audible frames strays
    // from their mean.
    {
        std::vector<std::pair<double, double>> frames; // (power, centroid)
        double loudest = 0.0;

        for (int start = 0; start + n <= holdEnd; start += kHop)
        {
            const auto p = powerSpectrum (fft, window, samples, start);
            double total = 0.0;

            for (auto v : p)
                total += v;

            frames.emplace_back (total, centroidOctaves (p, n));
            loudest = std::max (loudest, total);
        }

        double sum = 0.0, sumSquares = 0.0;
        int count = 0;

        for (const auto& [power, centroid] : frames)
        {
            if (power < loudest * 1.0e-6 || power <= kTiny)
                continue;

            sum += centroid;
            sumSquares += centroid * centroid;
            ++count;
        }

        const double mean = count > 0 ? sum / count : 0.0;
        f[centroidMovement] =
            (float) (count > 0 ? std::sqrt (std::max (0.0, sumSquares / count - mean * mean))
                               : 0.0);
    }

    // The level envelope in 10 ms windows: attack time, decay while held, release.
    {
        const int w = samplesOf (kEnvelopeWindowSeconds);
        std::vector<double> envelope;

        for (int start = 0; start + w <= holdEnd; start += w)
            envelope.push_back (meanPower (samples, start, start + w));

        const double peak =
            envelope.empty() ? 0.0 : *std::max_element (envelope.begin(), envelope.end());
        const auto reached =
            std::find_if (envelope.begin(), envelope.end(),
                          [peak] (double p) { return p >= peak * std::pow (10.0, -0.3); });
        const double seconds = (double) (reached - envelope.begin()) * kEnvelopeWindowSeconds;
        f[attackTime] = (float) std::log10 (std::max (0.001, seconds));

        const double atNoteOff = meanPower (samples, holdEnd - samplesOf (0.1), holdEnd);
        const double afterRelease =
            meanPower (samples, holdEnd + samplesOf (0.3), holdEnd + samplesOf (0.4));
        f[holdDecay] = (float) std::clamp (toDb (atNoteOff) - toDb (peak), kFloorDb, 0.0);
        f[releaseDecay] =
            (float) std::clamp (toDb (afterRelease) - toDb (atNoteOff), kFloorDb, 20.0);
        f[loudness] = (float) toDb (meanPower (samples, 0, holdEnd));
    }

    // Inharmonicity: where the power of the first third of a second lies between
    // the harmonics, as a fraction of the harmonic spacing.
    {
        const Fft longFft (kHarmonicFrameOrder);
        const int longN = longFft.size();
        const auto p = powerSpectrum (longFft, hannWindow (longN), samples, 0);
        double weighted = 0.0, total = 0.0;

        for (int k = 1; k < (int) p.size(); ++k)
        {
            const double hz = binHz (k, longN);

            if (hz < kHarmonicLowHz || hz > kHarmonicHighHz)
                continue;

            const double h = hz / kHarmonicBaseHz;
            weighted += p[(size_t) k] * std::abs (h - std::round (h));
            total += p[(size_t) k];
        }

        f[inharmonicity] = (float) (total > kTiny ? weighted / total : 0.0);
    }

    return f;
}
} // namespace timbre

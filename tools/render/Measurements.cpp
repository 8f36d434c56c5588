/*
 * Turns a rendered buffer into the figures of Measurements. measure() drives the rest: it takes
 * the level and spectrum figures straight from the samples, then derives attack and release from
 * one short-time power envelope. Envelope indices are turned back into sample positions by
 * multiplying with the hop, so measure() and powerEnvelope() must round the hop alike. The
 * envelope holds power, not amplitude, which is why its dB thresholds divide by 10 while gainToDb
 * multiplies by 20.
 */
#include "Measurements.h"

#include "Fft.h"
#include "Loudness.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace render
{
// An amplitude of 0.5 gives about -6.02 dB. Anything not above zero, NaN included, takes the minus
// infinity branch, so the logarithm never sees it.
double gainToDb (double gain)
{
    return gain > 0.0 ? 20.0 * std::log10 (gain) : -std::numeric_limits<double>::infinity();
}

std::vector<double> powerEnvelope (const juce::AudioBuffer<float>& audio, double sampleRate)
{
    const int length = audio.getNumSamples();
    const int channels = audio.getNumChannels();
    // At 44100 Hz the hop rounds from 44.1 to 44 samples and the window is 441. The lower bound of
    // 1 keeps the loop over the centres advancing at very low rates.
    const int hop = std::max (1, (int) std::lround (kEnvelopeHopSeconds * sampleRate));
    const int window = std::max (1, (int) std::lround (kEnvelopeWindowSeconds * sampleRate));

    // Running sums of the power of all channels make every window O(1).
    std::vector<double> sums ((size_t) length + 1, 0.0);

    // sums[i] is the power of all samples before i, hence the extra entry; a window [from, to) is
    // then sums[to] - sums[from].
    for (int i = 0; i < length; ++i)
    {
        double p = 0.0;

        for (int ch = 0; ch < channels; ++ch)
        {
            const double x = audio.getSample (ch, i);
            p += x * x;
        }

        sums[(size_t) i + 1] = sums[(size_t) i] + p;
    }

    std::vector<double> env;
    const double norm = 1.0 / ((double) window * (double) std::max (1, channels));

    for (int centre = 0; centre < length; centre += hop)
    {
        // A window reaching over either end is cut to the buffer but still divided by its full
        // length, so the envelope reads lower there.
        const int from = std::max (0, centre - window / 2);
        const int to = std::min (length, centre - window / 2 + window);
        env.push_back (to > from ? (sums[(size_t) to] - sums[(size_t) from]) * norm : 0.0);
    }

    return env;
}

double peakDb (const juce::AudioBuffer<float>& audio)
{
    float peak = 0.0f;

    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        peak = std::max (peak, audio.getMagnitude (ch, 0, audio.getNumSamples()));

    return gainToDb (peak);
}

// The range is half open and clamped to the buffer; an empty range or a buffer without channels
// gives minus infinity instead of a division by zero.
double rmsDb (const juce::AudioBuffer<float>& audio, juce::int64 start, juce::int64 end)
{
    start = std::max ((juce::int64) 0, start);
    end = std::min ((juce::int64) audio.getNumSamples(), end);

    if (end <= start || audio.getNumChannels() == 0)
        return gainToDb (0.0);

    double sum = 0.0;

    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
    {
        const float* x = audio.getReadPointer (ch);

        for (auto i = start; i < end; ++i)
            sum += (double) x[i] * (double) x[i];
    }

    return gainToDb (std::sqrt (sum / ((double) (end - start) * audio.getNumChannels())));
}

// Magnitudes are summed over all frames before the one division, so loud frames weigh more than
// quiet ones. Silence or an empty range gives 0.
double spectralCentroidHz (const juce::AudioBuffer<float>& audio, double sampleRate,
                           juce::int64 start, juce::int64 end)
{
    start = std::max ((juce::int64) 0, start);
    end = std::min ((juce::int64) audio.getNumSamples(), end);

    const Fft fft (kCentroidFftOrder);
    const int n = fft.size();
    const auto window = hannWindow (n);
    const int channels = audio.getNumChannels();

    std::vector<std::complex<float>> frame ((size_t) n);
    double weighted = 0.0;
    double total = 0.0;

    // Whole frames overlapping by half, so no frame has an edge cut into it; a
    // phrase shorter than one frame is one zero-padded frame.
    for (auto frameStart = start; frameStart < end; frameStart += n / 2)
    {
        // The first frame is exempt, which lets a short phrase through. With n = 4096 and a range
        // of 0 to 10000, frames start at 0, 2048 and 4096; one at 6144 would end at 10240, so the
        // loop stops.
        if (frameStart + n > end && frameStart > start)
            break;

        for (int i = 0; i < n; ++i)
        {
            const auto s = frameStart + i;
            float x = 0.0f;

            if (s < end)
                for (int ch = 0; ch < channels; ++ch)
                    x += audio.getSample (ch, (int) s);

            // The channels are averaged to mono before the transform, so content in opposite phase
            // between them cancels.
            frame[(size_t) i] = { x / (float) std::max (1, channels) * window[(size_t) i], 0.0f };
        }

        fft.perform (frame.data());

        // Bin k lies at k * sampleRate / n Hz. Bin 0 is left out so that a DC offset does not pull
        // the centroid down, and the bins from n / 2 up mirror the lower ones for real input.
        for (int k = 1; k < n / 2; ++k)
        {
            const double magnitude = std::abs (frame[(size_t) k]);
            weighted += magnitude * (double) k * sampleRate / (double) n;
            total += magnitude;
        }
    }

    return total > 0.0 ? weighted / total : 0.0;
}

Measurements measure (const juce::AudioBuffer<float>& audio, double sampleRate,
                      const PhraseTiming& timing)
{
    Measurements m;
    m.peakDb = peakDb (audio);
    m.rmsDb = rmsDb (audio, 0, timing.lastNoteOff);
    m.centroidHz = spectralCentroidHz (audio, sampleRate, 0, timing.lastNoteOff);
    m.loudnessLufs = integratedLoudnessLufs (audio, sampleRate);
    m.truePeakDb = truePeakDb (audio);

    const auto env = powerEnvelope (audio, sampleRate);
    // Has to equal the integer hop of powerEnvelope(), or the times below drift away from the
    // samples they stand for.
    const double hop = std::max (1.0, std::round (kEnvelopeHopSeconds * sampleRate));
    const double window = std::round (kEnvelopeWindowSeconds * sampleRate);
    const auto count = (juce::int64) env.size();

    auto indexAt = [&] (juce::int64 sample) {
        // Rounds up to the first window centred at or after the sample; the result may equal
        // count, one past the last window.
        return std::clamp ((juce::int64) std::ceil ((double) sample / hop), (juce::int64) 0, count);
    };

    // Attack: over the first note's held time, the first window within 3 dB of its loudest.
    const auto attackFrom = indexAt (timing.firstNoteOn);
    // At least one window is searched, even when the note is shorter than a hop.
    const auto attackTo =
        std::max (attackFrom + 1, std::min (count, indexAt (timing.firstNoteOff)));

    if (attackFrom < count)
    {
        const auto first = env.begin() + attackFrom;
        const auto last = env.begin() + std::min (count, attackTo);
        const double loudest = *std::max_element (first, last);
        // 3 dB down in power is a factor of about 0.501. In silence this is 0 and the first window
        // already matches, so the search always finds one.
        const double within = loudest * std::pow (10.0, -kAttackWithinDb / 10.0);
        const auto reached = std::find_if (first, last, [&] (double p) { return p >= within; });
        const auto k = (juce::int64) (reached - env.begin());
        m.attackMs =
            std::max (0.0, ((double) k * hop - (double) timing.firstNoteOn) / sampleRate * 1000.0);
    }

    // Release: from the last note-off, until the level stays 40 dB under the
    // loudest moment of the whole render.
    if (count > 0)
    {
        const double loudest = *std::max_element (env.begin(), env.end());
        const double floor = loudest * std::pow (10.0, -kReleaseBelowDb / 10.0);
        // Searching backwards finds the last loud window, so a level that dips and swells again
        // counts as still sounding. In silence it stays -1, and the release is clamped to 0.
        juce::int64 lastLoud = -1;

        for (auto k = count - 1; k >= 0; --k)
        {
            if (env[(size_t) k] >= floor && loudest > 0.0)
            {
                lastLoud = k;
                break;
            }
        }

        const double lastLoudSample = (double) lastLoud * hop;
        m.releaseSeconds =
            std::max (0.0, (lastLoudSample - (double) timing.lastNoteOff) / sampleRate);
        // The render must run more than a full window past the last loud centre; otherwise the
        // sound may have been cut off while still above the floor.
        m.releaseComplete = lastLoudSample + window < (double) audio.getNumSamples();
    }

    return m;
}
} // namespace render

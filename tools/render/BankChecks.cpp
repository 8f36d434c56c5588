/*
 * Measures rendered notes in three ways: the share of energy at very low frequencies, the level
 * some time after the peak, and a timbre fingerprint that can be compared between notes. The
 * fingerprint path runs from audio through averaged power spectra and mel bands to decibels
 * relative to the loudest band, and timbreDistance reduces two such fingerprints to one number.
 * The measuring functions work on any buffer, so renderPresetNote is just one source for them.
 */
#include "BankChecks.h"

#include "Fft.h"
#include "Measurements.h"
#include "OfflineRender.h"
#include "Phrases.h"
#include "plugin/PluginProcessor.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace render
{
namespace
{
constexpr double kNoteSampleRate = 48000.0;
constexpr int kNoteBlockSize = 512;
constexpr int kFrameOrder = 11; // 2048-sample frames for the mel spectra
constexpr double kEndTaperSeconds = 0.1;

// Together with melToHz this maps both ways, so bands can be spaced evenly in mel and weighted in
// hertz. 700 Hz gives 2595 * log10 (2), about 781 mel.
double hzToMel (double hz)
{
    return 2595.0 * std::log10 (1.0 + hz / 700.0);
}

double melToHz (double mel)
{
    return 700.0 * (std::pow (10.0, mel / 2595.0) - 1.0);
}

// Mean power spectrum (bins 0..n/2) of Hann-windowed frames, half overlapping,
// over [start, end) of every channel.
std::vector<double> meanPowerSpectrum (const juce::AudioBuffer<float>& audio, int start, int end)
{
    // Built once and shared by later calls; the frame length is fixed, so the same transform fits
    // each of them.
    static const Fft fft (kFrameOrder);
    const int n = fft.size();
    const auto window = hannWindow (n);
    std::vector<double> power ((size_t) n / 2 + 1, 0.0);
    std::vector<std::complex<float>> frame ((size_t) n);
    int frames = 0;

    // Only whole frames count, so a range shorter than 2048 samples yields no frames and an
    // all-zero spectrum.
    for (int pos = start; pos + n <= end; pos += n / 2, ++frames)
        for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        {
            const float* x = audio.getReadPointer (ch);

            for (int i = 0; i < n; ++i)
                frame[(size_t) i] = { x[pos + i] * window[(size_t) i], 0.0f };

            fft.perform (frame.data());

            for (int k = 0; k <= n / 2; ++k)
                power[(size_t) k] += (double) std::norm (frame[(size_t) k]);
        }

    // Divides by frames, not by channels: two identical channels give twice the power of one. The
    // test avoids dividing by zero when no frame fitted.
    if (frames > 0)
        for (auto& p : power)
            p /= (double) frames;

    return power;
}

// Triangular mel bands from kMelLowHz to kMelHighHz over a power spectrum.
std::vector<double> melBands (const std::vector<double>& power, double sampleRate)
{
    const int n = (int) (power.size() - 1) * 2;
    const double lowMel = hzToMel (kMelLowHz), highMel = hzToMel (kMelHighHz);
    std::vector<double> bands ((size_t) kMelBands, 0.0);

    for (int b = 0; b < kMelBands; ++b)
    {
        // kMelBands triangles need two more edges than bands, hence kMelBands + 1 steps. Each band
        // peaks where the next one starts.
        const double step = (highMel - lowMel) / (kMelBands + 1);
        const double lo = melToHz (lowMel + step * b);
        const double mid = melToHz (lowMel + step * (b + 1));
        const double hi = melToHz (lowMel + step * (b + 2));

        // Starts at bin 1 to leave out any constant offset.
        for (size_t k = 1; k < power.size(); ++k)
        {
            const double f = (double) k * sampleRate / n;
            // The weight climbs from 0 at lo to 1 at mid and falls back to 0 at hi. With edges at
            // 100, 200 and 400 Hz, a bin at 150 Hz weighs 0.5 and one at 300 Hz also 0.5.
            const double w = f <= lo || f >= hi ? 0.0
                             : f <= mid         ? (f - lo) / (mid - lo)
                                                : (hi - f) / (hi - mid);
            bands[(size_t) b] += w * power[k];
        }
    }

    return bands;
}
} // namespace

// Plays a single note from sample 0 on a new processor, releases it after holdSeconds and asks for
// a tail of tailSeconds.
juce::AudioBuffer<float> renderPresetNote (int presetIndex, int note, double holdSeconds,
                                           double tailSeconds)
{
    RenderSettings settings;
    settings.sampleRate = kNoteSampleRate;
    settings.blockSize = kNoteBlockSize;
    settings.tailSeconds = tailSeconds;

    FmSynthAudioProcessor processor;
    prepareProcessor (processor, settings);
    processor.loadPreset (presetIndex);

    const int off = secondsToSamples (holdSeconds, settings.sampleRate);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, note, kPhraseVelocity), 0);
    midi.addEvent (juce::MidiMessage::noteOff (1, note), off);
    return renderToBuffer (processor, midi, off, settings);
}

double subSonicShareDb (const juce::AudioBuffer<float>& audio, double sampleRate, double belowHz)
{
    const int length = audio.getNumSamples();
    int order = 1;

    // Finds the smallest power of two that holds the whole render, so one transform covers it:
    // 48000 samples need order 16, or 65536 points. The rest of x stays zero.
    while ((1 << order) < length)
        ++order;

    const Fft fft (order);
    const int n = fft.size();
    std::vector<std::complex<float>> x ((size_t) n);

    // The last kEndTaperSeconds fade out (raised cosine), so that a render cut
    // off while it still sounds does not add the low spectrum of a step.
    const int taper = std::min (length, (int) std::lround (kEndTaperSeconds * sampleRate));

    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        for (int i = 0; i < length; ++i)
        {
            // The last sample gets gain 0. At 48 kHz the taper is 4800 samples, so the sample 2400
            // from the end gets 0.5.
            const int fromEnd = length - 1 - i;
            const double gain = fromEnd >= taper
                                    ? 1.0
                                    : 0.5 - 0.5 * std::cos (juce::MathConstants<double>::pi *
                                                            (double) fromEnd / (double) taper);
            // Channels are added into one signal before the transform, so content in opposite
            // phase cancels out.
            x[(size_t) i] += (float) (audio.getSample (ch, i) * gain);
        }

    fft.perform (x.data());

    double below = 0.0, total = 0.0;

    for (int k = 0; k <= n / 2; ++k)
    {
        // Bins between the first and the last stand for a mirrored partner in the upper half as
        // well, so they count twice.
        const double p = (double) std::norm (x[(size_t) k]) * (k == 0 || k == n / 2 ? 1.0 : 2.0);
        total += p;

        if ((double) k * sampleRate / n < belowHz)
            below += p;
    }

    // Silence, or nothing at all below the limit, returns -300 instead of taking the logarithm of
    // zero.
    return total > 0.0 && below > 0.0 ? 10.0 * std::log10 (below / total) : -300.0;
}

double levelAfterPeakDb (const juce::AudioBuffer<float>& audio, double sampleRate, double seconds)
{
    const auto env = powerEnvelope (audio, sampleRate);
    const auto at = (size_t) std::lround (seconds / kEnvelopeHopSeconds);

    if (at >= env.size())
        return -300.0;

    // The search includes the entry at `at`, so the result is never above 0 dB. An envelope of
    // 0.01 after a peak of 1 gives -20 dB; a louder moment later on is ignored.
    const double peak = *std::max_element (env.begin(), env.begin() + (long) at + 1);
    return peak > 0.0 && env[at] > 0.0 ? 10.0 * std::log10 (env[at] / peak) : -300.0;
}

TimbreFeatures timbreFeatures (const juce::AudioBuffer<float>& audio, double sampleRate)
{
    const int length = audio.getNumSamples();
    const int attackEnd = std::min (length, secondsToSamples (kAttackSegmentSeconds, sampleRate));
    const int heldStart = std::min (length, secondsToSamples (kHeldSegmentStart, sampleRate));

    // At least one whole frame for the attack, starting at the note-on.
    const int frame = 1 << kFrameOrder;
    auto attack = melBands (meanPowerSpectrum (audio, 0, std::max (attackEnd, frame)), sampleRate);
    auto held = melBands (meanPowerSpectrum (audio, heldStart, length), sampleRate);

    // One reference for both segments removes the overall level but keeps the difference between
    // attack and held part.
    double loudest = 0.0;

    for (const auto* bands : { &attack, &held })
        for (double p : *bands)
            loudest = std::max (loudest, p);

    TimbreFeatures f;

    // Bands without power, or below kTimbreFloorDb, are set to that floor, so near-silent bands do
    // not dominate the distance.
    for (auto [bands, out] : { std::pair { &attack, &f.attack }, std::pair { &held, &f.held } })
        for (double p : *bands)
            out->push_back (loudest > 0.0 && p > 0.0
                                ? std::max (kTimbreFloorDb, 10.0 * std::log10 (p / loudest))
                                : kTimbreFloorDb);

    return f;
}

// Root mean square of the band differences in dB: two bands that differ by 3 and 4 give sqrt (25 /
// 2), about 3.5. With no bands to compare it returns 0.
double timbreDistance (const TimbreFeatures& a, const TimbreFeatures& b)
{
    double sum = 0.0;
    size_t count = 0;

    for (auto [x, y] : { std::pair { &a.attack, &b.attack }, std::pair { &a.held, &b.held } })
        for (size_t i = 0; i < std::min (x->size(), y->size()); ++i, ++count)
            sum += (x->at (i) - y->at (i)) * (x->at (i) - y->at (i));

    return count > 0 ? std::sqrt (sum / (double) count) : 0.0;
}
} // namespace render

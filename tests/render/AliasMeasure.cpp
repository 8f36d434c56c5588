#include "AliasMeasure.h"

#include "Fft.h"
#include "engine/ParameterTable.h"
#include "presets/FactoryPresets.h"

#include <cmath>
#include <complex>
#include <vector>

namespace aliastest
{
namespace
{
constexpr double kRate = 48000.0;
constexpr int kReferenceFactor = 16;
constexpr int kFftOrder = 13;          // 8192 samples at 48 kHz: 171 ms
constexpr double kStartSeconds = 0.05; // past the strike

// The note rendered mono with the output filter off and the effects' mixes at zero, from its start
// until the end of the analysis window.
std::vector<float> renderNote (int presetIndex, int midiNote, double rate,
                               FmSynthAudioProcessor::Quality q, int bendSemitones,
                               const Approach& approach, int& latency)
{
    FmSynthAudioProcessor p;
    juce::AudioProcessor::BusesLayout layout;
    layout.outputBuses.add (juce::AudioChannelSet::mono());
    p.setBusesLayout (layout);
    p.setQuality (q);
    const int block = 512;
    p.setRateAndBufferSizeDetails (rate, block);
    p.prepareToPlay (rate, block);
    if (presetIndex >= 0)
        p.loadPreset (presetIndex);

    // The output filter off as well: it runs at the host rate in Standard and
    // High but at 768 kHz in the reference, and a bilinear filter's response
    // near the host's Nyquist frequency depends on its rate (FM Scream's
    // resonant low-pass alone puts the level 0.4 to 0.6 dB apart). What is
    // measured is the voices' path, where the aliases arise.
    const auto set = [&p] (const char* id, float plainValue)
    {
        auto* parameter = p.getApvts().getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    };

    set ("filter_type", 0.0f);

    for (const char* id : { "rev_mix", "dly_mix", "cho_mix" })
        set (id, 0.0f);

    if (bendSemitones > 0)
        set ("bend_range", (float) bendSemitones);

    if (approach.fromNote >= 0)
    {
        set ("voice_mode", (float) approach.voiceMode);
        set ("glide_time", approach.glideSeconds);
        set ("glide_mode", (float) params::kGlideAlways);
    }

    latency = p.getLatencySamples();
    const int arrival = (int) std::lround (kArrivalSeconds * rate);
    const double seconds = kStartSeconds + (double) (1 << kFftOrder) / kRate + 0.01;
    const int total = (int) std::ceil (seconds * rate) + latency;
    std::vector<float> out;
    out.reserve ((size_t) total + block);
    juce::AudioBuffer<float> buffer (1, block);
    juce::MidiBuffer midi;

    for (int pos = 0; pos < total; pos += block)
    {
        midi.clear();
        if (pos == 0 && bendSemitones > 0)
            midi.addEvent (juce::MidiMessage::pitchWheel (1, 16383), 0);
        if (pos == 0)
            midi.addEvent (
                juce::MidiMessage::noteOn (1, approach.fromNote >= 0 ? approach.fromNote : midiNote,
                                           (juce::uint8) 100),
                0);
        if (approach.fromNote >= 0 && arrival >= pos && arrival < pos + block)
            midi.addEvent (juce::MidiMessage::noteOn (1, midiNote, (juce::uint8) 100),
                           arrival - pos);
        p.processBlock (buffer, midi);
        out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + block);
    }

    return out;
}

// Power spectrum (bins 0..N/2 of a Hann-windowed FFT of N = size samples from start).
std::vector<double> powerSpectrum (const std::vector<float>& x, int start, int order)
{
    const render::Fft fft (order);
    const int n = fft.size();
    std::vector<std::complex<float>> bins ((size_t) n);

    for (int i = 0; i < n; ++i)
    {
        const double w = 0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * i / n);
        bins[(size_t) i] = (float) (x[(size_t) (start + i)] * w);
    }

    fft.perform (bins.data());
    std::vector<double> power ((size_t) n / 2 + 1);
    for (size_t b = 0; b < power.size(); ++b)
        power[b] = std::norm (bins[b]);
    return power;
}
} // namespace

AliasFigures measureAliasing (int presetIndex, int midiNote, FmSynthAudioProcessor::Quality q,
                              int bendSemitones, const Approach& approach)
{
    int latency = 0, referenceLatency = 0;
    const auto test =
        renderNote (presetIndex, midiNote, kRate, q, bendSemitones, approach, latency);
    const auto reference = renderNote (presetIndex, midiNote, kRate * kReferenceFactor,
                                       FmSynthAudioProcessor::Quality::standard, bendSemitones,
                                       approach, referenceLatency);

    const int start = (int) std::lround (kStartSeconds * kRate) + latency;
    const auto pTest = powerSpectrum (test, start, kFftOrder);
    // 16 times the samples over the same time: bin b is the same frequency; the
    // FFT's gain is 16 times larger, so the power is scaled back by 16².
    auto pRef = powerSpectrum (
        reference, (int) std::lround (kStartSeconds * kRate * kReferenceFactor), kFftOrder + 4);
    const double scale = 1.0 / ((double) kReferenceFactor * kReferenceFactor);

    double total = 0.0, alias = 0.0, referenceTotal = 0.0;
    for (size_t b = 1; b < pTest.size(); ++b)
    {
        total += pTest[b];
        referenceTotal += pRef[b] * scale;
        if (pTest[b] > 10.0 * pRef[b] * scale)
            alias += pTest[b];
    }

    AliasFigures f;
    f.aliasDb = 10.0 * std::log10 ((alias + 1e-30) / (total + 1e-30));
    f.levelDb = 10.0 * std::log10 (total + 1e-30);
    f.referenceLevelDb = 10.0 * std::log10 (referenceTotal + 1e-30);
    return f;
}

int presetIndexByName (const char* name)
{
    for (int i = 0; i < presets::kNumFactoryPresets; ++i)
        if (juce::String (presets::kFactoryPresets[(size_t) i].name) == name)
            return i;
    return -1;
}
} // namespace aliastest

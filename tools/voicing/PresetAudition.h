#pragma once

// Plays a factory preset through the real processor on a phrase that fits its
// category and measures the result: the numbers the bank is voiced by. Used by
// the velmora-voicing tool and by the factory bank's tests, so both hear the
// same phrases.

#include "presets/FactoryPresets.h"
#include "processor/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <utility>
#include <vector>

namespace voicing
{
constexpr double kSampleRate = 48000.0;
constexpr int kBlockSize = 512;
constexpr juce::uint8 kVelocity = 100;
constexpr double kTailSeconds = 1.5;

struct Note
{
    int note;
    double start;  // seconds
    double length; // seconds held
};

struct Phrase
{
    const char* name;
    std::vector<Note> notes;

    double end() const
    {
        double e = 0.0;
        for (const auto& n : notes)
            e = std::max (e, n.start + n.length);
        return e;
    }
};

inline std::vector<Note> steps (std::initializer_list<int> notes, double step, double gate)
{
    std::vector<Note> out;
    double t = 0.0;
    for (int n : notes)
    {
        out.push_back ({ n, t, gate });
        t += step;
    }
    return out;
}

// One phrase per category: what a player would try first on such a sound.
inline Phrase phraseFor (const std::string& category)
{
    if (category == "Bass") // a low riff around C2, eighth notes at 120 bpm
        return { "bass riff", steps ({ 36, 36, 48, 36, 39, 41, 43, 34 }, 0.25, 0.2) };
    if (category == "Pads") // a held C-major chord
        return { "chord 2 s", { { 60, 0.0, 2.0 }, { 64, 0.0, 2.0 }, { 67, 0.0, 2.0 } } };
    if (category == "Keys" || category == "Plucks") // up and down two octaves
        return { "arpeggio",
                 steps ({ 60, 64, 67, 72, 76, 79, 84, 79, 76, 72, 67, 64 }, 0.15, 0.12) };
    if (category == "Leads") // a melody line between C4 and C5
        return { "melody", steps ({ 60, 62, 64, 67, 69, 67, 64, 72 }, 0.25, 0.23) };
    if (category == "Bells") // a few single strikes
        return { "strikes", { { 72, 0.0, 0.5 }, { 67, 0.8, 0.5 }, { 79, 1.6, 0.5 } } };
    return { "held note", { { 60, 0.0, 2.0 } } }; // FX
}

inline int toSamples (double seconds)
{
    return (int) std::lround (seconds * kSampleRate);
}

using Settings = std::vector<std::pair<juce::String, float>>;

// Renders the phrase plus kTailSeconds through a fresh processor with preset
// `index` recalled (then `settings` applied on top), at the default master.
inline juce::AudioBuffer<float> render (int index, const Phrase& phrase,
                                        const Settings& settings = {})
{
    FmSynthAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (kSampleRate, kBlockSize);
    processor.prepareToPlay (kSampleRate, kBlockSize);
    processor.loadPreset (index);

    for (const auto& [id, value] : settings)
        if (auto* p = processor.apvts.getParameter (id))
            p->setValueNotifyingHost (p->convertTo0to1 (value));

    juce::MidiBuffer all;
    for (const auto& n : phrase.notes)
    {
        all.addEvent (juce::MidiMessage::noteOn (1, n.note, kVelocity), toSamples (n.start));
        all.addEvent (juce::MidiMessage::noteOff (1, n.note), toSamples (n.start + n.length));
    }

    const int total = toSamples (phrase.end() + kTailSeconds);
    juce::AudioBuffer<float> out (2, total);
    juce::AudioBuffer<float> block (2, kBlockSize);

    for (int pos = 0; pos < total; pos += kBlockSize)
    {
        const int n = std::min (kBlockSize, total - pos);
        block.setSize (2, n, false, false, true);

        juce::MidiBuffer midi;
        for (const auto meta : all)
            if (meta.samplePosition >= pos && meta.samplePosition < pos + n)
                midi.addEvent (meta.getMessage(), meta.samplePosition - pos);

        processor.processBlock (block, midi);

        for (int ch = 0; ch < 2; ++ch)
            out.copyFrom (ch, pos, block, ch, 0, n);
    }

    return out;
}

inline double toDb (double x)
{
    return 20.0 * std::log10 (std::max (x, 1.0e-9));
}

// RMS over both channels of [start, start + num).
inline double rms (const juce::AudioBuffer<float>& b, int start, int num)
{
    double sum = 0.0;
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int i = start; i < start + num; ++i)
            sum += (double) b.getSample (ch, i) * b.getSample (ch, i);
    return std::sqrt (sum / std::max (1, num * b.getNumChannels()));
}

inline double peak (const juce::AudioBuffer<float>& b)
{
    double p = 0.0;
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        p = std::max (p, (double) b.getMagnitude (ch, 0, b.getNumSamples()));
    return p;
}

inline bool allFinite (const juce::AudioBuffer<float>& b)
{
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int i = 0; i < b.getNumSamples(); ++i)
            if (!std::isfinite (b.getSample (ch, i)))
                return false;
    return true;
}

// Level envelope in 5 ms windows over [0, num).
inline std::vector<double> envelope (const juce::AudioBuffer<float>& b, int num)
{
    const int w = toSamples (0.005);
    std::vector<double> env;
    for (int i = 0; i + w <= num; i += w)
        env.push_back (rms (b, i, w));
    return env;
}

// Seconds until the level first comes within 3 dB of its maximum during the
// phrase's first note.
inline double attackSeconds (const juce::AudioBuffer<float>& b, const Phrase& phrase)
{
    const auto env = envelope (b, toSamples (phrase.notes.front().length));
    if (env.empty())
        return 0.0;
    const double top = *std::max_element (env.begin(), env.end());
    for (size_t i = 0; i < env.size(); ++i)
        if (env[i] >= top * 0.70794578) // -3 dB
            return 0.005 * (double) (i + 1);
    return 0.0;
}

inline void fft (std::vector<std::complex<double>>& a)
{
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap (a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1)
    {
        const double ang = -2.0 * juce::MathConstants<double>::pi / (double) len;
        const std::complex<double> step (std::cos (ang), std::sin (ang));
        for (size_t i = 0; i < n; i += len)
        {
            std::complex<double> w (1.0);
            for (size_t k = 0; k < len / 2; ++k)
            {
                const auto u = a[i + k];
                const auto v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

// Magnitude-weighted mean frequency over [0, num) of the left channel, from
// 4096-sample Hann frames with half overlap.
inline double centroidHz (const juce::AudioBuffer<float>& b, int num)
{
    constexpr size_t n = 4096;
    const float* x = b.getReadPointer (0);
    double weighted = 0.0, total = 0.0;

    for (int start = 0; start + (int) n <= num; start += (int) n / 2)
    {
        std::vector<std::complex<double>> frame (n);
        for (size_t i = 0; i < n; ++i)
        {
            const double hann = 0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi *
                                                      (double) i / (double) n);
            frame[i] = x[(size_t) start + i] * hann;
        }
        fft (frame);
        for (size_t k = 1; k < n / 2; ++k)
        {
            const double mag = std::abs (frame[k]);
            weighted += mag * (double) k * kSampleRate / (double) n;
            total += mag;
        }
    }

    return total > 0.0 ? weighted / total : 0.0;
}

// The measurements of one preset on its category's phrase.
struct Measurement
{
    std::string phrase;
    bool finite = false;
    double rmsDb = 0.0;    // over the phrase, from the first note-on to the last note-off
    double peakDb = 0.0;   // over the phrase and its tail
    double attack = 0.0;   // seconds, see attackSeconds
    double centroid = 0.0; // Hz, over the phrase
};

inline Measurement measure (int index, const Settings& settings = {})
{
    const auto phrase = phraseFor (presets::kFactoryPresets[(size_t) index].category);
    const auto audio = render (index, phrase, settings);
    const int phraseSamples = toSamples (phrase.end());

    Measurement m;
    m.phrase = phrase.name;
    m.finite = allFinite (audio);
    m.rmsDb = toDb (rms (audio, 0, phraseSamples));
    m.peakDb = toDb (peak (audio));
    m.attack = attackSeconds (audio, phrase);
    m.centroid = centroidHz (audio, phraseSamples);
    return m;
}

// Level of one middle C after 1.9 s held, relative to its loudest 5 ms, in dB:
// plucks and bells fall away while held, pads and organs hold.
inline double heldFallDb (int index, const Settings& settings = {})
{
    const Phrase single { "single", { { 60, 0.0, 2.0 } } };
    const auto audio = render (index, single, settings);
    const auto env = envelope (audio, toSamples (1.9));
    const double top = *std::max_element (env.begin(), env.end());
    return toDb (env.back() / std::max (top, 1.0e-9));
}

// The seven presets whose override lists are fixed by the product's design;
// they are measured and reported, not voiced.
inline bool isGivenPreset (int index)
{
    for (int g : { 0, 10, 20, 30, 40, 48, 56 })
        if (g == index)
            return true;
    return false;
}

inline double median (std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::sort (v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}
} // namespace voicing

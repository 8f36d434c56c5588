// Voice stealing without clicks: 24 overlapping held notes on 16 voices make
// the last eight steal. Around each steal, the energy above 6 kHz must stay
// within 6 dB of the same moment rendered by a processor with enough voices
// that nothing is stolen. A stolen note cut within one sample measures +7 to
// +55 dB here; the fade keeps the steal as smooth as an ordinary note start.
#include "Fft.h"
#include "plugin/PluginProcessor.h"
#include "presets/FactoryPresets.h"
#include "synth/FmVoice.h"

#include <cmath>
#include <complex>
#include <gtest/gtest.h>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 500;            // every note start falls on a block start
constexpr int kNotes = 24;             // one every 125 ms, each held 4 s
constexpr int kNoteSpacing = 6000;     // 125 ms
constexpr int kNoteLength = 4 * 48000; // 4 s
constexpr int kWindow = 144;           // 3 ms around the steal
constexpr int kFftOrder = 8;           // 256 points, zero-padded
constexpr double kHighBandHz = 6000.0;

int presetIndex (const char* name)
{
    for (int i = 0; i < presets::kNumFactoryPresets; ++i)
        if (juce::String (presets::kFactoryPresets[(size_t) i].name) == name)
            return i;
    return -1;
}

int noteNumber (int k)
{
    return 48 + (k * 5) % 24; // 24 different notes over two octaves
}

// Renders the 24 notes through preset `index`, mono, with `extraVoices` voices
// added to the processor's own sixteen.
juce::AudioBuffer<float> renderOverlappingNotes (int index, int extraVoices)
{
    FmSynthAudioProcessor p;
    juce::AudioProcessor::BusesLayout layout;
    layout.outputBuses.add (juce::AudioChannelSet::mono());
    EXPECT_TRUE (p.setBusesLayout (layout));

    for (int v = 0; v < extraVoices; ++v)
        p.getSynth().addVoice (p.createVoice());

    // The voices are compared here, not the output stage: 24 sounding voices are louder than
    // 16, and the limiter would turn the roomy render down more than the stealing one.
    p.setLimiterEnabled (false);
    p.setRateAndBufferSizeDetails (kRate, kBlock);
    p.prepareToPlay (kRate, kBlock);
    p.loadPreset (index);

    const int total = (kNotes - 1) * kNoteSpacing + kBlock * 4;
    juce::AudioBuffer<float> out (1, total);
    juce::AudioBuffer<float> block (1, kBlock);
    juce::MidiBuffer midi;

    for (int pos = 0; pos < total; pos += kBlock)
    {
        midi.clear();

        for (int k = 0; k < kNotes; ++k)
        {
            if (k * kNoteSpacing == pos)
                midi.addEvent (juce::MidiMessage::noteOn (1, noteNumber (k), (juce::uint8) 100), 0);
            if (k * kNoteSpacing + kNoteLength == pos)
                midi.addEvent (juce::MidiMessage::noteOff (1, noteNumber (k)), 0);
        }

        p.processBlock (block, midi);
        out.copyFrom (0, pos, block, 0, 0, kBlock);
    }

    return out;
}

// Energy above 6 kHz in the Hann-windowed 3 ms centred on `centre`.
double highBandEnergy (const juce::AudioBuffer<float>& audio, int centre)
{
    const render::Fft fft (kFftOrder);
    std::vector<std::complex<float>> bins ((size_t) fft.size());
    const int start = centre - kWindow / 2;

    for (int i = 0; i < kWindow; ++i)
    {
        const float hann =
            0.5f - 0.5f * std::cos (2.0f * juce::MathConstants<float>::pi * (float) i / kWindow);
        bins[(size_t) i] = audio.getSample (0, start + i) * hann;
    }

    fft.perform (bins.data());

    double energy = 0.0;
    const int firstBin = (int) std::ceil (kHighBandHz * fft.size() / kRate);

    for (int b = firstBin; b <= fft.size() / 2; ++b)
        energy += std::norm (bins[(size_t) b]);

    return energy;
}
} // namespace

class StealClick : public testing::TestWithParam<const char*>
{
};

TEST_P (StealClick, HighBandAtEveryStealWithinSixDbOfNoSteal)
{
    const int index = presetIndex (GetParam());
    ASSERT_GE (index, 0) << GetParam();

    const auto stealing = renderOverlappingNotes (index, 0);
    const auto roomy = renderOverlappingNotes (index, kNotes - FmSynthAudioProcessor::kNumVoices);

    // Before the first steal both processors play the same voices the same way.
    const int firstSteal = FmSynthAudioProcessor::kNumVoices * kNoteSpacing;
    for (int i = 0; i < firstSteal; ++i)
        ASSERT_EQ (stealing.getSample (0, i), roomy.getSample (0, i)) << "sample " << i;

    for (int k = FmSynthAudioProcessor::kNumVoices; k < kNotes; ++k)
    {
        const int at = k * kNoteSpacing;
        const double with = highBandEnergy (stealing, at);
        const double without = highBandEnergy (roomy, at);
        const double riseDb = 10.0 * std::log10 ((with + 1e-20) / (without + 1e-20));

        EXPECT_LE (riseDb, 6.0) << GetParam() << ", note " << (k + 1) << " steals";
    }
}

INSTANTIATE_TEST_SUITE_P (OrganPadLead, StealClick,
                          testing::Values ("Jazz Organ", "Church Organ", "Warm Pad", "Saw Lead"),
                          [] (const auto& info) {
                              return juce::String (info.param).removeCharacters (" ").toStdString();
                          });

// The cost of the High quality mode: the whole audio block of the real
// processor with 16 held voices, once at Standard and once at High. The ratio
// of the two cpu_percent_of_core figures is High's price.
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

void setPlain (FmSynthAudioProcessor& p, const char* id, float value)
{
    auto* param = p.getApvts().getParameter (id);
    param->setValueNotifyingHost (param->convertTo0to1 (value));
}

// The held notes of voice v (0..15) for each spread of state.range (1):
// 0 E2..G#4 in whole tones, 1 C2..C6 evenly (C2 and C6 included), 2 all at C7
// (on 16 channels).
// High runs notes at 4x, 8x or 16x by pitch, so the spread sets its price.
int heldNote (int spread, int v)
{
    switch (spread)
    {
        case 1:
            return 36 + (v * 48 + 7) / 15;
        case 2:
            return 96;
        default:
            return 40 + v * 2;
    }
}

const char* spreadName (int spread)
{
    switch (spread)
    {
        case 1:
            return "C2..C6";
        case 2:
            return "C7";
        default:
            return "E2..G#4";
    }
}

// state.range (0): 0 Standard, 1 High; state.range (1): the note spread.
void BM_Quality16Voices (benchmark::State& state)
{
    const bool high = state.range (0) == 1;
    const int spread = (int) state.range (1);
    juce::ScopedJuceInitialiser_GUI juce;
    auto folder = juce::File::createTempFile ("velmora-bench");
    folder.createDirectory();
    FmSynthAudioProcessor::setVelmoraDataFolderOverride (folder);

    {
        FmSynthAudioProcessor p;
        p.setQuality (high ? FmSynthAudioProcessor::Quality::high
                           : FmSynthAudioProcessor::Quality::standard);
        p.setRateAndBufferSizeDetails (kRate, kBlock);
        p.prepareToPlay (kRate, kBlock);

        // Every operator sounding and held, the LFO on the wheel, the filter and
        // all three effects: the same scene as the whole-block benchmark.
        setPlain (p, "algorithm", 1);
        for (int op = 1; op <= 4; ++op)
        {
            const auto prefix = "op" + juce::String (op) + "_";
            setPlain (p, (prefix + "sustain").toRawUTF8(), 0.8f);
            setPlain (p, (prefix + "level").toRawUTF8(), 0.6f);
        }
        setPlain (p, "lfo_pitch", 0.5f);
        setPlain (p, "lfo_level", 0.3f);
        setPlain (p, "filter_type", 1);
        setPlain (p, "filter_cutoff", 4000);
        setPlain (p, "cho_mix", 0.4f);
        setPlain (p, "dly_mix", 0.3f);
        setPlain (p, "rev_mix", 0.4f);

        juce::AudioBuffer<float> buffer (2, kBlock);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 100), 0);
        for (int v = 0; v < 16; ++v)
            // One channel per voice: a second note-on of a key on the same
            // channel would end the first.
            midi.addEvent (
                juce::MidiMessage::noteOn (spread == 2 ? v + 1 : 1, heldNote (spread, v), 0.8f), 0);
        p.processBlock (buffer, midi);

        int blocks = 0;
        for (auto _ : state)
        {
            midi.clear();
            midi.addEvent (juce::MidiMessage::pitchWheel (1, 8192 + (blocks % 64) * 64), 0);
            p.processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
            ++blocks;
        }

        const double audioSeconds = (double) blocks * kBlock / kRate;
        state.counters["realtime_factor"] =
            benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate);
        state.counters["cpu_percent_of_core"] = benchmark::Counter (
            audioSeconds / 100.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        state.SetItemsProcessed ((int64_t) blocks * kBlock);
        state.SetLabel (std::string (high ? "High " : "Standard ") + spreadName (spread));
    }

    FmSynthAudioProcessor::setVelmoraDataFolderOverride (juce::File());
    folder.deleteRecursively();
}
} // namespace

BENCHMARK (BM_Quality16Voices)
    ->ArgsProduct ({ { 0, 1 }, { 0, 1, 2 } })
    ->Unit (benchmark::kMicrosecond)
    ->MinTime (2.0);

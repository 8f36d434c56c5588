// The whole audio block of the real processor: with 16 voices sounding and everything
// switched on (all operators, LFO through the mod wheel, moving bend, the filter, chorus,
// delay and reverb), and with no note playing.
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

void setPlain (FmSynthAudioProcessor& p, const char* id, float value)
{
    auto* param = p.getApvts().getParameter (id);
    param->setValueNotifyingHost (param->convertTo0to1 (value));
}

void BM_ProcessBlock16Voices (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    auto folder = juce::File::createTempFile ("velmora-bench");
    folder.createDirectory();
    FmSynthAudioProcessor::setVelmoraDataFolderOverride (folder);

    {
        FmSynthAudioProcessor p;
        p.setRateAndBufferSizeDetails (kRate, kBlock);
        p.prepareToPlay (kRate, kBlock);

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
            midi.addEvent (juce::MidiMessage::noteOn (1, 40 + v * 2, 0.8f), 0);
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
        state.counters["audio_s"] = audioSeconds;
        state.counters["realtime_factor"] =
            benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate);
        state.counters["cpu_percent_of_core"] = benchmark::Counter (
            audioSeconds / 100.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        state.SetItemsProcessed ((int64_t) blocks * kBlock);
    }

    FmSynthAudioProcessor::setVelmoraDataFolderOverride (juce::File());
    folder.deleteRecursively();
}
// No note and silent state: every voice idle, the effects' lines empty. The effects mixes
// are on, as in a preset, and their glides have settled.
void BM_ProcessBlockSilent (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    auto folder = juce::File::createTempFile ("velmora-bench");
    folder.createDirectory();
    FmSynthAudioProcessor::setVelmoraDataFolderOverride (folder);

    {
        FmSynthAudioProcessor p;
        p.setRateAndBufferSizeDetails (kRate, kBlock);
        p.prepareToPlay (kRate, kBlock);
        setPlain (p, "filter_type", 1);
        setPlain (p, "cho_mix", 0.4f);
        setPlain (p, "dly_mix", 0.3f);
        setPlain (p, "rev_mix", 0.4f);

        juce::AudioBuffer<float> buffer (2, kBlock);
        juce::MidiBuffer midi;

        // Ten seconds of silence: the glides settle and the lines are known to be empty.
        for (int i = 0; i < (int) (10 * kRate) / kBlock; ++i)
            p.processBlock (buffer, midi);

        for (auto _ : state)
        {
            p.processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        state.SetItemsProcessed ((int64_t) state.iterations() * kBlock);
    }

    FmSynthAudioProcessor::setVelmoraDataFolderOverride (juce::File());
    folder.deleteRecursively();
}
} // namespace

BENCHMARK (BM_ProcessBlock16Voices)->Unit (benchmark::kMicrosecond)->MinTime (2.0);
BENCHMARK (BM_ProcessBlockSilent)->Unit (benchmark::kMicrosecond)->MinTime (1.0);

BENCHMARK_MAIN();

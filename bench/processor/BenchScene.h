#pragma once

// What the whole-block benchmarks share: a private data folder, setting plain
// parameter values, the busy scene (every operator held, the LFO on the wheel,
// the filter and all three effects) and the per-run figures.
#include "plugin/PluginProcessor.h"

#include <benchmark/benchmark.h>

namespace benchscene
{
inline constexpr double kRate = 48000.0;
inline constexpr int kBlock = 512;

// The data folder override pointed at a fresh temporary folder for as long as
// this lives, so a benchmark never reads or writes the user's presets.
class TemporaryDataFolder
{
public:
    TemporaryDataFolder()
    {
        folder.createDirectory();
        FmSynthAudioProcessor::setVelmoraDataFolderOverride (folder);
    }

    ~TemporaryDataFolder()
    {
        FmSynthAudioProcessor::setVelmoraDataFolderOverride (juce::File());
        folder.deleteRecursively();
    }

private:
    juce::File folder { juce::File::createTempFile ("velmora-bench") };
};

inline void setPlain (FmSynthAudioProcessor& p, const char* id, float value)
{
    auto* param = p.getApvts().getParameter (id);
    param->setValueNotifyingHost (param->convertTo0to1 (value));
}

inline void prepare (FmSynthAudioProcessor& p)
{
    p.setRateAndBufferSizeDetails (kRate, kBlock);
    p.prepareToPlay (kRate, kBlock);
}

// Every operator sounding and held (algorithm "2: 4 > 3 > 2 > 1"), the LFO
// through the mod wheel, the low-pass filter, chorus, delay and reverb.
inline void setBusyScene (FmSynthAudioProcessor& p)
{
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
}

// Renders blocks for as long as the benchmark runs, the bend moving, and
// reports the real-time factor and the share of one core.
inline void runBlocks (benchmark::State& state, FmSynthAudioProcessor& p,
                       juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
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
} // namespace benchscene

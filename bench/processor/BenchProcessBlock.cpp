// The whole audio block of the real processor: with 16 voices sounding and everything
// switched on (all operators, LFO through the mod wheel, moving bend, the filter, chorus,
// delay and reverb), and with no note playing.
#include "BenchScene.h"

namespace
{
using namespace benchscene;

void BM_ProcessBlock16Voices (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    TemporaryDataFolder folder;

    {
        FmSynthAudioProcessor p;
        prepare (p);
        setBusyScene (p);

        juce::AudioBuffer<float> buffer (2, kBlock);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 100), 0);
        for (int v = 0; v < 16; ++v)
            midi.addEvent (juce::MidiMessage::noteOn (1, 40 + v * 2, 0.8f), 0);
        p.processBlock (buffer, midi);

        runBlocks (state, p, buffer, midi);
    }
}

// No note and silent state: every voice idle, the effects' lines empty. The effects mixes
// are on, as in a preset, and their glides have settled.
void BM_ProcessBlockSilent (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    TemporaryDataFolder folder;

    {
        FmSynthAudioProcessor p;
        prepare (p);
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
}
} // namespace

BENCHMARK (BM_ProcessBlock16Voices)->Unit (benchmark::kMicrosecond)->MinTime (2.0);
BENCHMARK (BM_ProcessBlockSilent)->Unit (benchmark::kMicrosecond)->MinTime (1.0);

BENCHMARK_MAIN();

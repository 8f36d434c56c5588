// Rendering a MIDI file whose notes all start at once: every event falls into
// the first block, which the renderer fills in time order. The time per note
// stays flat as the count grows (no search per event within the block).
#include "OfflineRender.h"

#include <benchmark/benchmark.h>

namespace
{
void BM_RenderSimultaneousNotes (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const int numNotes = (int) state.range (0);

    juce::MidiBuffer midi;
    for (int i = 0; i < numNotes; ++i)
        midi.addEvent (juce::MidiMessage::noteOn (1 + i % 16, 36 + i % 48, (juce::uint8) 90), 0);
    for (int i = 0; i < numNotes; ++i)
        midi.addEvent (juce::MidiMessage::noteOff (1 + i % 16, 36 + i % 48), 256);

    render::RenderSettings settings;
    settings.tailSeconds = 0.0;

    for (auto _ : state)
    {
        FmSynthAudioProcessor processor;
        render::prepareProcessor (processor, settings);
        const auto samples = render::renderOffline (
            processor, midi, 512, settings, [] (const juce::AudioBuffer<float>&, int) {}, {});
        benchmark::DoNotOptimize (samples);
    }

    state.SetItemsProcessed (state.iterations() * numNotes);
    state.SetComplexityN (numNotes);
}
} // namespace

BENCHMARK (BM_RenderSimultaneousNotes)
    ->Arg (12500)
    ->Arg (25000)
    ->Arg (50000)
    ->Arg (100000)
    ->Unit (benchmark::kMillisecond)
    ->Complexity (benchmark::oNLogN);

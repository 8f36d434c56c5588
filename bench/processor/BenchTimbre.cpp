// "More like this": rendering and measuring one preset's probe (what the
// background thread spends per user preset that is not cached yet), and
// ranking a preset among the factory bank and 10,000 user presets (what the
// browser's message thread spends each time the cursor moves).
#include "presets/PresetLibrary.h"
#include "similarity/TimbreProbe.h"
#include "timbre/FactoryTimbre.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
void BM_TimbreProbeRender (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto values = presets::factoryPresetValues (48);

    for (auto _ : state)
        benchmark::DoNotOptimize (similarity::renderProbe (values));
}

void BM_TimbreMeasure (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto samples = similarity::renderProbe (presets::factoryPresetValues (48));

    for (auto _ : state)
        benchmark::DoNotOptimize (timbre::measure (samples));
}

void BM_RankAmong10000UserPresets (benchmark::State& state)
{
    auto candidates = timbre::factoryCandidates();

    // User presets spread over the bank's features.
    for (int i = 0; i < 10000; ++i)
    {
        auto features = timbre::kFactoryTimbre[(size_t) (i % timbre::kNumFactoryTimbres)];
        features[timbre::loudness] += 0.001f * (float) i;
        candidates.push_back ({ timbre::kNumFactoryTimbres + i, features });
    }

    for (auto _ : state)
        benchmark::DoNotOptimize (
            timbre::factoryTimbreSpace().nearest (timbre::kFactoryTimbre[48], 48, candidates, 8));
}
} // namespace

BENCHMARK (BM_TimbreProbeRender)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_TimbreMeasure)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_RankAmong10000UserPresets)->Unit (benchmark::kMillisecond);

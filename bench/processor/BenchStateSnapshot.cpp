// The standalone's settings autosave takes the plug-in state four times a
// second on the message thread to see whether anything changed; this is what
// one such look costs (the state of a user preset with every parameter set).
#include "plugin/PluginProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
void BM_StateSnapshot (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    auto folder = juce::File::createTempFile ("velmora-bench");
    folder.createDirectory();
    FmSynthAudioProcessor::setVelmoraDataFolderOverride (folder);

    {
        FmSynthAudioProcessor p;
        p.loadPreset (20);
        p.saveUserPreset ("Bench");
        juce::MemoryBlock previous;
        p.getStateInformation (previous);

        for (auto _ : state)
        {
            juce::MemoryBlock block;
            p.getStateInformation (block);
            benchmark::DoNotOptimize (block == previous);
        }
    }

    FmSynthAudioProcessor::setVelmoraDataFolderOverride (juce::File());
    folder.deleteRecursively();
}
} // namespace

BENCHMARK (BM_StateSnapshot)->Unit (benchmark::kMicrosecond);

// The cost of a new instance: constructing the processor and preparing it for 512-sample
// blocks at 48 kHz, as a host does when it loads the plug-in, and the heap it then holds.
#include "BenchScene.h"

#include <malloc.h>

namespace
{
using namespace benchscene;

// Bytes the heap hands out at this moment.
double heapInUse()
{
    return (double) mallinfo2().uordblks;
}

void BM_CreateInstance (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    TemporaryDataFolder folder;

    // What the first instance of a process sets up for every later one is not an instance's
    // cost: one instance comes and goes first.
    {
        FmSynthAudioProcessor first;
        prepare (first);
    }

    for (auto _ : state)
    {
        FmSynthAudioProcessor p;
        prepare (p);
        benchmark::DoNotOptimize (&p);
    }

    const double before = heapInUse();
    {
        FmSynthAudioProcessor p;
        prepare (p);
        state.counters["heap_bytes"] = heapInUse() - before;
    }
}
} // namespace

BENCHMARK (BM_CreateInstance)->Unit (benchmark::kMillisecond)->MinTime (1.0);

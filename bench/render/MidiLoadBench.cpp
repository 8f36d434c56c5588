// Loading a MIDI file for a render: dense notes on four tracks under a tempo
// map that changes every beat. The time per event stays flat as the files
// grow (the reader sorts once and appends; no search per event).
#include "MidiFileInput.h"

#include <benchmark/benchmark.h>

namespace
{
juce::MemoryBlock makeDenseFile (int numNotes)
{
    juce::Random rng (7);
    juce::MidiMessageSequence tempo;
    const int beats = std::max (1, numNotes / 50);

    for (int i = 0; i < beats; ++i)
        tempo.addEvent (juce::MidiMessage::tempoMetaEvent (300000 + rng.nextInt (500000)),
                        i * 96.0);

    juce::MidiFile file;
    file.setTicksPerQuarterNote (96);
    file.addTrack (tempo);

    for (int t = 0; t < 4; ++t)
    {
        juce::MidiMessageSequence notes;

        for (int i = 0; i < numNotes / 4; ++i)
        {
            const double at = rng.nextInt (beats * 96);
            const int note = 36 + rng.nextInt (48);
            notes.addEvent (juce::MidiMessage::noteOn (1 + t, note, (juce::uint8) 80), at);
            notes.addEvent (juce::MidiMessage::noteOff (1 + t, note), at + 1 + rng.nextInt (48));
        }

        notes.sort();
        file.addTrack (notes);
    }

    juce::MemoryOutputStream out;
    file.writeTo (out);
    return out.getMemoryBlock();
}

void BM_ReadDenseMidiFile (benchmark::State& state)
{
    const auto bytes = makeDenseFile ((int) state.range (0));

    for (auto _ : state)
    {
        render::MidiFileEvents events;
        const auto error = render::readMidiData (bytes.getData(), bytes.getSize(), "bench", 48000.0,
                                                 1.0e9, events);
        benchmark::DoNotOptimize (events.midi.data.begin());
        if (error.isNotEmpty())
            state.SkipWithError (error.toRawUTF8());
    }

    state.SetItemsProcessed (state.iterations() * state.range (0));
    state.SetComplexityN (state.range (0));
}
} // namespace

BENCHMARK (BM_ReadDenseMidiFile)
    ->RangeMultiplier (10)
    ->Range (1000, 100000)
    ->Unit (benchmark::kMillisecond)
    ->Complexity (benchmark::oNLogN);

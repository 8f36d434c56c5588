// The cost of the High quality mode: the whole audio block of the real
// processor with 16 held voices, once at Standard and once at High. The ratio
// of the two cpu_percent_of_core figures is High's price.
#include "BenchScene.h"

#include <string>

namespace
{
using namespace benchscene;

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
    TemporaryDataFolder folder;

    {
        FmSynthAudioProcessor p;
        p.setQuality (high ? FmSynthAudioProcessor::Quality::high
                           : FmSynthAudioProcessor::Quality::standard);
        prepare (p);
        setBusyScene (p);

        juce::AudioBuffer<float> buffer (2, kBlock);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 100), 0);
        for (int v = 0; v < 16; ++v)
            // One channel per voice: a second note-on of a key on the same
            // channel would end the first.
            midi.addEvent (
                juce::MidiMessage::noteOn (spread == 2 ? v + 1 : 1, heldNote (spread, v), 0.8f), 0);
        p.processBlock (buffer, midi);

        runBlocks (state, p, buffer, midi);
        state.SetLabel (std::string (high ? "High " : "Standard ") + spreadName (spread));
    }
}
} // namespace

BENCHMARK (BM_Quality16Voices)
    ->ArgsProduct ({ { 0, 1 }, { 0, 1, 2 } })
    ->Unit (benchmark::kMicrosecond)
    ->MinTime (2.0);

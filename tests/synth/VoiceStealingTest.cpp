/*
 * Plays a random run of note-ons, note-offs and sustain pedal moves on sixteen silent voices and,
 * whenever all are busy, asks both VelmoraSynthesiser and juce::Synthesiser which voice they would
 * give up for the next note. The choice rests on the state the run has built up, such as which
 * keys are held and which notes are oldest, so the voices keep that state and render nothing. The
 * question comes before renderNextBlock, which plays the event and may itself steal a voice.
 */
#include "synth/VelmoraSynthesiser.h"

#include <gtest/gtest.h>

namespace
{
struct HeldVoice : juce::SynthesiserVoice
{
    bool canPlaySound (juce::SynthesiserSound*) override { return true; }
    void startNote (int, float, juce::SynthesiserSound*, int) override {}
    void stopNote (float, bool allowTailOff) override
    {
        // A released note keeps its voice, so the voices fill up and stay busy, with held and
        // released notes side by side; only a hard stop, as in a steal, frees one.
        if (!allowTailOff)
            clearCurrentNote();
    }
    void pitchWheelMoved (int) override {}
    void controllerMoved (int, int) override {}
    using juce::SynthesiserVoice::renderNextBlock;
    void renderNextBlock (juce::AudioBuffer<float>&, int, int) override {}
};

struct AnySound : juce::SynthesiserSound
{
    bool appliesToNote (int) override { return true; }
    bool appliesToChannel (int) override { return true; }
};

struct Probe : VelmoraSynthesiser
{
    juce::SynthesiserVoice* ours (int note) const
    {
        // The qualified call bypasses virtual dispatch, so both searches look at the same voices.
        return VelmoraSynthesiser::findVoiceToSteal (getSound (0).get(), 1, note);
    }
    juce::SynthesiserVoice* framework (int note) const
    {
        return juce::Synthesiser::findVoiceToSteal (getSound (0).get(), 1, note);
    }
};
} // namespace

// Every stolen voice must be the one the framework's own search would pick.
TEST (VoiceStealing, ChoosesTheSameVoiceAsTheFramework)
{
    Probe synth;
    for (int i = 0; i < 16; ++i)
        synth.addVoice (new HeldVoice());
    synth.addSound (new AnySound());
    synth.setCurrentPlaybackSampleRate (48000.0);

    juce::Random rng (42);
    juce::AudioBuffer<float> buffer (2, 64);
    int compared = 0;

    for (int step = 0; step < 3000; ++step)
    {
        juce::MidiBuffer midi;
        const int note = 30 + rng.nextInt (40);

        switch (rng.nextInt (6))
        {
            case 0:
            case 1:
            case 2:
                midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);
                break;
            case 3:
                midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);
                break;
            case 4:
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, rng.nextBool() ? 127 : 0),
                               0);
                break;
            default:
                break;
        }

        // Only compare when every voice is busy, which is when stealing happens.
        bool allBusy = true;
        for (int v = 0; v < synth.getNumVoices(); ++v)
            allBusy = allBusy && synth.getVoice (v)->isVoiceActive();

        if (allBusy)
        {
            ASSERT_EQ (synth.ours (note), synth.framework (note)) << "step " << step;
            ++compared;
        }

        synth.renderNextBlock (buffer, midi, 0, 64);
    }

    // Without enough comparisons the test could pass having checked almost nothing.
    EXPECT_GT (compared, 500);
}

#include "presets/FactoryPresets.h"
#include "support/ProcessorHarness.h"
#include "synth/FmVoice.h"
#include "synth/VelmoraSynthesiser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <vector>

// Voice modes, glide and pressure through the real processor: MIDI in, the voices' engine
// state observed after each block.
namespace
{
struct Player
{
    ProcessorHarness h;

    explicit Player (int blockSize = 512)
        : h (48000.0, blockSize)
    {
    }

    Player (const char* mode, float attack = 0.3f)
    {
        h.set ("voice_mode", mode[0] == 'P' ? 0.0f : mode[0] == 'M' ? 1.0f : 2.0f);

        for (int op = 1; op <= 4; ++op)
            h.set ("op" + juce::String (op) + "_attack", attack);
    }

    void play (const juce::MidiMessage& m, int blocks = 4)
    {
        bool first = true;
        h.renderSamples (blocks * h.block, 2,
                         [&] (juce::MidiBuffer& midi, int)
                         {
                             if (first)
                                 midi.addEvent (m, 0);
                             first = false;
                         });
    }

    void press (int note, float velocity = 0.8f)
    {
        play (juce::MidiMessage::noteOn (1, note, velocity));
    }
    void release (int note) { play (juce::MidiMessage::noteOff (1, note)); }

    // The voices whose key is down (held by a key, not by a release).
    std::vector<const FmVoice*> held()
    {
        std::vector<const FmVoice*> out;
        auto& synth = h.processor->getSynth();

        for (int i = 0; i < synth.getNumVoices(); ++i)
            if (auto* v = dynamic_cast<const FmVoice*> (synth.getVoice (i)))
                if (v->isKeyDown() && v->getEngineVoice().isActive())
                    out.push_back (v);

        return out;
    }

    int activeEngineVoices()
    {
        int n = 0;
        auto& synth = h.processor->getSynth();

        for (int i = 0; i < synth.getNumVoices(); ++i)
            if (auto* v = dynamic_cast<const FmVoice*> (synth.getVoice (i)))
                n += v->getEngineVoice().isActive() && !v->isFadingStolenNote() ? 1 : 0;

        return n;
    }
};

float frequencyOf (int note)
{
    return 440.0f * std::exp2 ((float) (note - 69) / 12.0f);
}
} // namespace

// Last-note priority: the newest key sounds, and releasing it returns to the newest key still
// held. Mono restarts the envelopes on every change of note, Legato only on a note played with
// no other key held.
TEST (PlayingStyles, MonoAndLegatoNotePriorityAndEnvelopes)
{
    struct Step
    {
        bool press;
        int note;
        int sounding;  // the note the one held voice plays afterwards; -1: no key held
        bool restarts; // whether the envelopes started again
    };

    struct Case
    {
        const char* mode;
        std::vector<Step> steps;
    };

    const Case cases[] = {
        { "Mono",
          { { true, 60, 60, true },
            { true, 64, 64, true },
            { false, 64, 60, true },
            { false, 60, -1, false } } },
        { "Mono",
          { { true, 60, 60, true },
            { true, 64, 64, true },
            { true, 67, 67, true },
            { false, 64, 67, false },
            { false, 67, 60, true } } },
        { "Legato",
          { { true, 60, 60, true },
            { true, 64, 64, false },
            { true, 67, 67, false },
            { false, 67, 64, false },
            { false, 60, 64, false },
            { false, 64, -1, false } } },
        { "Legato", { { true, 60, 60, true }, { false, 60, -1, false }, { true, 64, 64, true } } },
    };

    for (const auto& c : cases)
    {
        Player p (c.mode);
        int stepIndex = 0;

        for (const auto& step : c.steps)
        {
            SCOPED_TRACE (testing::Message() << c.mode << ", step " << stepIndex++ << ": "
                                             << (step.press ? "press " : "release ") << step.note);
            const auto before = p.held();
            const float levelBefore =
                before.empty() ? 1.0f : before.front()->getEngineVoice().opEnvelopes[0].level;

            if (step.press)
                p.press (step.note);
            else
                p.release (step.note);

            const auto now = p.held();

            if (step.sounding < 0)
            {
                EXPECT_TRUE (now.empty());
                continue;
            }

            ASSERT_EQ (now.size(), 1u) << "one voice";
            const auto& engine = now.front()->getEngineVoice();
            EXPECT_EQ (now.front()->getCurrentlyPlayingNote(), step.sounding);
            EXPECT_FLOAT_EQ (engine.noteFrequency, frequencyOf (step.sounding));

            // An attack of 0.3 s rises through these blocks, and each step renders as many: a
            // note that goes on is higher than before the step, a restarted one is not.
            EXPECT_EQ (engine.opEnvelopes[0].level <= levelBefore, step.restarts)
                << "level " << levelBefore << " -> " << engine.opEnvelopes[0].level;
            EXPECT_LE (p.activeEngineVoices(), 1) << "never two notes at once";
        }
    }
}

TEST (PlayingStyles, PolyKeepsEveryNoteAndItsOwnEnvelopes)
{
    Player p ("Poly");
    p.press (60);
    p.press (64);
    p.press (67);
    EXPECT_EQ (p.held().size(), 3u);
    p.release (64);
    EXPECT_EQ (p.held().size(), 2u);
}

// When a note glides: Poly from the last note played, Mono and Legato from the voice's own
// pitch; "Only legato" only while another key is held.
TEST (PlayingStyles, GlideFollowsModeAndGlideMode)
{
    struct Case
    {
        const char* mode;
        const char* glideMode;
        bool firstHeld; // the first key still down when the second is played
        bool glides;
    };

    const Case cases[] = {
        { "Poly", "Always", false, true },       { "Poly", "Always", true, true },
        { "Poly", "Only legato", false, false }, { "Poly", "Only legato", true, true },
        { "Mono", "Always", false, true },       { "Mono", "Only legato", false, false },
        { "Mono", "Only legato", true, true },   { "Legato", "Only legato", true, true },
        { "Legato", "Always", false, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message()
                      << c.mode << ", " << c.glideMode << (c.firstHeld ? ", held" : ", released"));
        Player p (c.mode, 0.01f);
        p.h.set ("glide_time", 0.5f);
        p.h.set ("glide_mode", c.glideMode[0] == 'A' ? 0.0f : 1.0f);

        p.press (57);

        if (!c.firstHeld)
            p.release (57);

        p.play (juce::MidiMessage::noteOn (1, 69, 0.8f), 1); // 512 samples into a 0.5 s glide
        const auto now = p.held();
        ASSERT_FALSE (now.empty());
        const auto& engine = now.back()->getEngineVoice();
        const double semis = 12.0 * std::log2 (engine.currentFrequency() / frequencyOf (69));

        if (c.glides)
        {
            // Started an octave below and moved 512 samples' worth (1/47 of the way) up.
            EXPECT_NEAR (semis, -12.0 * (1.0 - 512.0 / 24000.0), 0.05);
        }
        else
        {
            EXPECT_EQ (engine.currentFrequency(), frequencyOf (69));
        }
    }
}

// Channel pressure reaches every note of its channel, polyphonic aftertouch only its own note;
// both deepen the vibrato and raise the modulators' levels by their amounts.
TEST (PlayingStyles, PressureAndAftertouchReachTheirNotes)
{
    struct Case
    {
        const char* what;
        juce::MidiMessage message;
        float expected60, expected64; // pressure each note feels, 0..1
    };

    const Case cases[] = {
        { "channel pressure", juce::MidiMessage::channelPressureChange (1, 127), 1.0f, 1.0f },
        { "aftertouch on 64", juce::MidiMessage::aftertouchChange (1, 64, 127), 0.0f, 1.0f },
        { "pressure on another channel", juce::MidiMessage::channelPressureChange (2, 127), 0.0f,
          0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Player p ("Poly", 0.01f);
        p.h.set ("algorithm", 1.0f); // 4 > 3 > 2 > 1: op 1 the carrier
        p.h.set ("pressure_vibrato", 0.6f);
        p.h.set ("pressure_brightness", 0.5f);
        p.press (60);
        p.press (64);
        p.play (c.message);

        for (const auto* v : p.held())
        {
            const auto& engine = v->getEngineVoice();
            const float expected = v->getCurrentlyPlayingNote() == 60 ? c.expected60 : c.expected64;
            EXPECT_FLOAT_EQ (engine.pressureDepthTarget, 0.6f * expected);
            EXPECT_NEAR (engine.params.ops[1].level, 0.7f + 0.15f * expected, 1e-6f);
            EXPECT_NEAR (engine.params.ops[0].level, 0.8f, 1e-6f) << "the carrier stays";
        }
    }

    // A note started after the channel's pressure feels it from its first block.
    Player p ("Poly", 0.01f);
    p.h.set ("pressure_vibrato", 1.0f);
    p.play (juce::MidiMessage::channelPressureChange (1, 64));
    p.press (72);
    ASSERT_EQ (p.held().size(), 1u);
    EXPECT_FLOAT_EQ (p.held().front()->getEngineVoice().pressureDepthTarget, 64.0f / 127.0f);
}

// The LFO's own amount gives vibrato with the wheel down; the wheel adds the rest.
TEST (PlayingStyles, LfoAmountIsTheDepthWithTheWheelDown)
{
    struct Case
    {
        float amount, wheel, expectedDepth;
    };

    const Case cases[] = { { 0.0f, 0.0f, 0.0f }, { 0.4f, 0.0f, 0.4f },   { 0.4f, 1.0f, 1.0f },
                           { 0.4f, 0.5f, 0.7f }, { 0.0f, 0.25f, 0.25f }, { 1.0f, 0.0f, 1.0f } };

    for (const auto& c : cases)
    {
        Player p ("Poly", 0.01f);
        p.h.set ("lfo_amount", c.amount);
        p.play (juce::MidiMessage::controllerEvent (1, 1, juce::roundToInt (c.wheel * 127.0f)));
        p.press (60);
        ASSERT_EQ (p.held().size(), 1u);
        EXPECT_NEAR (p.held().front()->getEngineVoice().modDepthTarget, c.expectedDepth, 0.005f)
            << "amount " << c.amount << ", wheel " << c.wheel;
    }
}

// The presets named for gliding and one-note playing do it: each note played while the last is
// held glides there in the preset's glide time (measured from the voice's pitch, block by block),
// one voice sounds, and only Legato keeps the envelopes going.
TEST (PlayingStyles, TheGlidePresetsPlayAsTheirNamesSay)
{
    struct Case
    {
        const char* preset;
        bool legato;
    };

    const Case cases[] = { { "808 Glide", true }, { "Porta Lead", false }, { "Mono Bass", false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.preset);
        int index = -1;

        for (int i = 0; i < presets::kNumFactoryPresets; ++i)
            if (juce::String (presets::kFactoryPresets[(size_t) i].name) == c.preset)
                index = i;

        ASSERT_GE (index, 0);
        Player p (64);
        p.h.processor->loadPreset (index);
        const double glideSeconds = p.h.get ("glide_time");
        ASSERT_GT (glideSeconds, 0.0);

        p.play (juce::MidiMessage::noteOn (1, 48, 0.8f), 40); // past the attack
        p.play (juce::MidiMessage::noteOn (1, 55, 0.8f), 1);
        ASSERT_EQ (p.held().size(), 1u) << "one note at a time";
        const auto& engine = p.held().front()->getEngineVoice();
        EXPECT_EQ (engine.opEnvelopes[0].stage == fm::Adsr::Attack, !c.legato)
            << "Mono starts the envelopes again, Legato goes on";

        const double f48 = frequencyOf (48), f55 = frequencyOf (55);
        EXPECT_GT (engine.currentFrequency(), f48 * 1.0001);
        EXPECT_LT (engine.currentFrequency(), f55 * 0.9999);

        int blocks = 1;
        while (blocks < 1000 && engine.currentFrequency() != engine.noteFrequency)
        {
            p.play (juce::MidiMessage::controllerEvent (1, 2, 0), 1);
            ++blocks;
        }

        const double measured = blocks * 64 / 48000.0;
        std::cout << c.preset << ": glide set to " << glideSeconds << " s, measured " << measured
                  << " s (to within one 64-sample block)\n";
        EXPECT_NEAR (measured, glideSeconds, 0.05 * glideSeconds + 64 / 48000.0);
        EXPECT_EQ (engine.noteFrequency, (float) f55);
    }
}

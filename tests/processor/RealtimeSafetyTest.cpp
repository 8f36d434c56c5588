#include "support/AllocationCounter.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

// The audio thread must never allocate: notes starting and stopping, wheels,
// bend, the on-screen keyboard and parameter changes included.
TEST (RealtimeSafety, ProcessBlockNeverAllocates)
{
    ProcessorHarness h (48000.0, 512);
    auto& p = *h.processor;
    h.set ("filter_type", 1);
    h.set ("cho_mix", 0.4f);
    h.set ("dly_mix", 0.4f);
    h.set ("rev_mix", 0.4f);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);

    // One warm-up block outside the count: first-use initialisation in the
    // framework (for example the keyboard state's event buffer) may allocate.
    p.keyboardState.noteOn (1, 40, 0.5f);
    p.keyboardState.noteOff (1, 40, 0.0f);
    p.processBlock (buffer, midi);
    midi.clear();

    juce::Random rng (1234);
    std::size_t allocations = 0;

    for (int block = 0; block < 400; ++block)
    {
        midi.clear();

        for (int k = 0; k < 6; ++k)
        {
            const int note = 36 + rng.nextInt (48);
            midi.addEvent (rng.nextBool() ? juce::MidiMessage::noteOn (1, note, 0.9f)
                                          : juce::MidiMessage::noteOff (1, note),
                           rng.nextInt (512));
        }

        midi.addEvent (juce::MidiMessage::pitchWheel (1, rng.nextInt (16384)), rng.nextInt (512));
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, rng.nextInt (128)), 10);
        if (block % 50 == 49)
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 121, 0), 100);
        if (block % 97 == 96)
            midi.addEvent (juce::MidiMessage::allNotesOff (1), 200);

        // Parameters move between blocks, as a host's automation would.
        auto* param = p.getParameters()[rng.nextInt (p.getParameters().size())];
        param->setValue (rng.nextFloat());

        ScopedAllocationCounter counter;
        p.processBlock (buffer, midi);
        allocations += counter.count();
    }

    EXPECT_EQ (allocations, 0u);

    if (!ScopedAllocationCounter::countsMalloc())
        GTEST_SKIP() << "sanitizer build: only operator new was counted";
}

// With controllers mapped and a parameter waiting to learn, the audio thread
// scans every controller and queues the moves, still without allocating; the
// message thread's drain between blocks is outside the count.
TEST (RealtimeSafety, ProcessBlockWithMidiLearnNeverAllocates)
{
    ProcessorHarness h (48000.0, 512);
    auto& p = *h.processor;
    const auto& parameters = p.getParameters();

    for (int cc = 2; cc < 40; ++cc)
        ASSERT_TRUE (p.midiLearn.setMapping (cc, cc % parameters.size()));

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (8192);
    p.processBlock (buffer, midi);

    juce::Random rng (99);
    std::size_t allocations = 0;

    for (int block = 0; block < 300; ++block)
    {
        midi.clear();

        if (block % 25 == 0)
            p.midiLearn.startLearning (rng.nextInt (parameters.size()));

        for (int k = 0; k < 40; ++k)
            midi.addEvent (juce::MidiMessage::controllerEvent (
                               1 + rng.nextInt (16), rng.nextInt (128), rng.nextInt (128)),
                           rng.nextInt (512));

        midi.addEvent (juce::MidiMessage::noteOn (1, 36 + rng.nextInt (48), 0.8f), 0);

        {
            ScopedAllocationCounter counter;
            p.processBlock (buffer, midi);
            allocations += counter.count();
        }

        // Every few blocks only, so that the queue also fills up and drops.
        if (block % 100 == 99)
            p.midiLearn.drain();
    }

    EXPECT_EQ (allocations, 0u);

    if (!ScopedAllocationCounter::countsMalloc())
        GTEST_SKIP() << "sanitizer build: only operator new was counted";
}

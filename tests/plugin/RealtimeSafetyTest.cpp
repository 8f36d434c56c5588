#include "support/AllocationCounter.h"
#include "support/LockCounter.h"
#include "support/ProcessorHarness.h"
#include "support/RandomNotes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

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

    h.warmUp (buffer, midi);
    midi.clear();

    juce::Random rng (1234);
    std::size_t allocations = 0;
    std::size_t otherLocks = 0;
    ScopedLockCounter::watchMutex (&p.getSynth().getRenderLock());

    for (int block = 0; block < 400; ++block)
    {
        midi.clear();

        addRandomNotes (midi, rng, 6, 36, 48, 0.9f, 512);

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
        ScopedLockCounter locks;
        p.processBlock (buffer, midi);
        allocations += counter.count();
        otherLocks += locks.count() - locks.countOfWatched();
    }

    ScopedLockCounter::watchMutex (nullptr);
    EXPECT_EQ (allocations, 0u);
    if (ScopedLockCounter::countsLocks())
    {
        EXPECT_EQ (otherLocks, 0u) << "locks other than the synthesiser's own";
    }

    if (!ScopedAllocationCounter::countsMalloc())
        GTEST_SKIP() << "sanitizer build: only operator new was counted";
}

// The same with the player's touch in play: each voice mode with glide, velocity
// sensitivity, the LFO's amount, and channel pressure and aftertouch moving the vibrato and
// the modulators' levels.
TEST (RealtimeSafety, PlayingStylesNeverAllocate)
{
    for (const float mode : { 0.0f, 1.0f, 2.0f })
    {
        ProcessorHarness h (48000.0, 256);
        auto& p = *h.processor;
        h.set ("voice_mode", mode);
        h.set ("glide_time", 0.05f);
        h.set ("glide_mode", 0.0f);
        h.set ("op2_velocity", 1.0f);
        h.set ("op1_velocity", 0.5f);
        h.set ("lfo_amount", 0.3f);
        h.set ("pressure_vibrato", 1.0f);
        h.set ("pressure_brightness", 1.0f);

        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        midi.ensureSize (4096);
        p.processBlock (buffer, midi);

        juce::Random rng (99 + (int) mode);
        std::size_t allocations = 0;

        for (int block = 0; block < 300; ++block)
        {
            midi.clear();

            for (int k = 0; k < 4; ++k)
            {
                const int note = 48 + rng.nextInt (24);
                const int at = rng.nextInt (256);
                switch (rng.nextInt (4))
                {
                    case 0:
                        midi.addEvent (juce::MidiMessage::noteOn (1, note, rng.nextFloat()), at);
                        break;
                    case 1:
                        midi.addEvent (juce::MidiMessage::noteOff (1, note), at);
                        break;
                    case 2:
                        midi.addEvent (
                            juce::MidiMessage::aftertouchChange (1, note, rng.nextInt (128)), at);
                        break;
                    default:
                        midi.addEvent (
                            juce::MidiMessage::channelPressureChange (1, rng.nextInt (128)), at);
                        break;
                }
            }

            if (block % 60 == 59)
                midi.addEvent (juce::MidiMessage::allNotesOff (1), 10);

            ScopedAllocationCounter counter;
            p.processBlock (buffer, midi);
            allocations += counter.count();
        }

        EXPECT_EQ (allocations, 0u) << "voice mode " << mode;
    }

    if (!ScopedAllocationCounter::countsMalloc())
        GTEST_SKIP() << "sanitizer build: only operator new was counted";
}

// Notes played on the on-screen keyboard while the host sends empty MIDI
// buffers: the audio thread renders them without allocating and without
// taking any lock another thread could hold. The framework's synthesiser takes
// its own render lock, so that one is watched instead: no other thread may
// take it while the keyboard is played.
TEST (RealtimeSafety, OnScreenKeyboardNeedsNoAllocationAndNoSharedLock)
{
    constexpr int blockSize = 64;
    constexpr int numBlocks = 2000;
    ProcessorHarness h (48000.0, blockSize);
    auto& p = *h.processor;

    {
        juce::AudioBuffer<float> warmUp (2, blockSize);
        juce::MidiBuffer none;
        p.processBlock (warmUp, none);
    }

    ScopedLockCounter::watchMutex (&p.getSynth().getRenderLock());
    std::atomic<bool> audioDone { false };
    std::size_t allocations = 0, locks = 0, sharedLocks = 0;
    float peak = 0.0f;

    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer hostMidi;

            for (int block = 0; block < numBlocks; ++block)
            {
                hostMidi.clear();
                {
                    ScopedAllocationCounter allocationCounter;
                    ScopedLockCounter lockCounter;
                    p.processBlock (buffer, hostMidi);
                    allocations += allocationCounter.count();
                    locks += lockCounter.count();
                    sharedLocks += lockCounter.count() - lockCounter.countOfWatched();
                }
                peak = std::max (peak, buffer.getMagnitude (0, blockSize));
                std::this_thread::sleep_for (std::chrono::microseconds (50));
            }

            audioDone = true;
        });

    // The message thread's side: chords pressed and released, and the relay
    // of host notes that the keyboard's timer runs.
    juce::Random rng (77);
    int played = 0;

    while (!audioDone)
    {
        const int note = 48 + rng.nextInt (24);
        p.getKeyboardState().noteOn (1, note, 0.8f);
        std::this_thread::sleep_for (std::chrono::microseconds (300));
        p.getKeyboardState().noteOff (1, note, 0.0f);
        p.getKeyboardBridge().relayHostNotes();
        ++played;
    }

    audio.join();
    const auto elsewhere = ScopedLockCounter::watchedAcquisitionsElsewhere();
    ScopedLockCounter::watchMutex (nullptr);

    EXPECT_GT (played, 100);
    EXPECT_GT (peak, 0.01f) << "the on-screen notes did not sound";
    EXPECT_EQ (p.getKeyboardBridge().getDroppedOnScreenEvents(), 0);
    EXPECT_EQ (p.getNonFiniteBlocks(), 0);

    if (ScopedLockCounter::countsLocks())
    {
        EXPECT_EQ (sharedLocks, 0u) << "locks on the audio thread besides the synthesiser's";
        EXPECT_EQ (elsewhere, 0u) << "another thread took the synthesiser's render lock";
        EXPECT_LE (locks, (std::size_t) numBlocks * 4);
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
        ASSERT_TRUE (p.getMidiLearn().setMapping (cc, cc % parameters.size()));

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
            p.getMidiLearn().startLearning (rng.nextInt (parameters.size()));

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
            p.getMidiLearn().drain();
    }

    EXPECT_EQ (allocations, 0u);

    if (!ScopedAllocationCounter::countsMalloc())
        GTEST_SKIP() << "sanitizer build: only operator new was counted";
}

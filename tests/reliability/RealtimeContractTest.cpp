// The audio thread's contract while the message thread edits everything that
// reaches the audio side: quality switches, state restores (with a tuning and
// with either quality), tuning loads, A/B toggles, undo and redo, and MIDI
// learn. Every block must render without allocating, without a lock other
// than the synthesiser's own render lock, and without calling the host (a
// processor listener: latency, display updates, parameter changes and
// gestures). The same scenario with one fault planted on the audio thread
// shows that each counter sees what it counts. The ThreadSanitizer suite runs
// this file as well.
#include "support/AllocationCounter.h"
#include "support/LockCounter.h"
#include "support/ProcessorHarness.h"
#include "support/RandomNotes.h"
#include "support/SavedState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace
{
constexpr int kBlockSize = 128;

// Counts the host callbacks that arrive on one thread.
class HostCallbackCounter : public juce::AudioProcessorListener
{
public:
    void watchThread (std::thread::id id) { watched.store (id); }
    int count() const { return calls.load(); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { note(); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override { note(); }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { note(); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { note(); }

private:
    void note()
    {
        if (std::this_thread::get_id() == watched.load())
            ++calls;
    }

    std::atomic<std::thread::id> watched {};
    std::atomic<int> calls { 0 };
};

struct Counts
{
    std::size_t allocations = 0;
    std::size_t locks = 0; // other than the synthesiser's render lock
    int hostCalls = 0;
    int blocks = 0;
};

const char* const kScale = "! seven.scl\nSeven tones\n7\n150.0\n320.0\n480.0\n"
                           "700.0\n850.0\n1010.0\n2/1\n";

// The blob of a processor in the given quality with the seven-tone tuning.
juce::MemoryBlock stateWith (FmSynthAudioProcessor::Quality quality, int preset)
{
    ProcessorHarness source;
    source.processor->loadPreset (preset);
    source.processor->setQuality (quality);
    EXPECT_EQ (source.processor->getTuning().load (kScale, {}), "");
    return savedStateOf (*source.processor);
}

// Renders blocks on its own thread while the calling thread edits; `fault`
// runs inside the counted stretch of every 40th block.
Counts runScenario (int operations, const std::function<void (FmSynthAudioProcessor&)>& fault)
{
    using Quality = FmSynthAudioProcessor::Quality;
    const auto highState = stateWith (Quality::high, 48);
    const auto standardState = stateWith (Quality::standard, 12);

    ProcessorHarness h (48000.0, kBlockSize);
    auto& p = *h.processor;
    HostCallbackCounter host;
    p.addListener (&host);
    for (int cc = 2; cc < 12; ++cc)
        p.getMidiLearn().setMapping (cc, cc * 3);

    Counts counts;
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };

    // Warm-up outside the count, in both qualities (first-use initialisation).
    for (auto q : { Quality::high, Quality::standard })
    {
        p.setQuality (q);
        h.renderSamples (4 * kBlockSize);
    }

    ScopedLockCounter::watchMutex (&p.getSynth().getRenderLock());

    std::thread audio (
        [&]
        {
            host.watchThread (std::this_thread::get_id());
            juce::AudioBuffer<float> buffer (2, kBlockSize);
            juce::MidiBuffer midi;
            midi.ensureSize (4096);
            juce::Random rng (5);

            for (int block = 0; running; ++block)
            {
                midi.clear();
                addRandomNotes (midi, rng, 4, 36, 48, 0.8f, kBlockSize);
                midi.addEvent (
                    juce::MidiMessage::controllerEvent (1, 2 + rng.nextInt (30), rng.nextInt (128)),
                    rng.nextInt (kBlockSize));

                {
                    ScopedAllocationCounter allocations;
                    ScopedLockCounter locks;
                    const int before = host.count();
                    p.processBlock (buffer, midi);
                    if (fault && block % 40 == 39)
                        fault (p);
                    counts.allocations += allocations.count();
                    counts.locks += locks.count() - locks.countOfWatched();
                    counts.hostCalls += host.count() - before;
                }

                blocks = block + 1;
            }
        });

    auto awaitBlock = [&]
    {
        const int seen = blocks.load();
        while (blocks.load() == seen)
            std::this_thread::yield();
    };

    juce::Random rng (17);
    bool high = false;

    for (int i = 0; i < operations; ++i)
    {
        switch (i % 7)
        {
            case 0:
                // A burst of switches, so that the audio thread takes some
                // over while the next one is being made.
                for (int k = 0; k < 5; ++k)
                {
                    high = !high;
                    p.setQuality (high ? Quality::high : Quality::standard);
                }
                break;
            case 1:
            {
                const auto& blob = rng.nextBool() ? highState : standardState;
                p.setStateInformation (blob.getData(), (int) blob.getSize());
                break;
            }
            case 2:
                if (rng.nextBool())
                    p.getTuning().load (kScale, {});
                else
                    p.getTuning().reset();
                break;
            case 3:
                p.toggleAbCompare();
                break;
            case 4:
                if (!p.getEditHistory().undo())
                    p.getEditHistory().redo();
                break;
            case 5:
                p.getMidiLearn().startLearning (rng.nextInt (p.getParameters().size()));
                break;
            case 6:
                p.getMidiLearn().drain();
                break;
            default:
                break;
        }

        if (i % 2 == 0)
            awaitBlock();
    }

    running = false;
    audio.join();
    ScopedLockCounter::watchMutex (nullptr);
    p.removeListener (&host);
    counts.blocks = blocks.load();
    return counts;
}

int plantedAllocations = 0;
std::atomic<int*> plantedSink { nullptr };
juce::CriticalSection plantedLock;
} // namespace

TEST (RealtimeContract, EditingNeverMakesTheAudioThreadAllocateLockOrCallTheHost)
{
    struct Case
    {
        const char* what;
        std::function<void (FmSynthAudioProcessor&)> fault; // on the audio thread; empty: none
        bool allocates, locks, callsHost;
    };

    const Case cases[] = {
        { "no fault", {}, false, false, false },
        { "an allocation",
          [] (FmSynthAudioProcessor&)
          { delete plantedSink.exchange (new int (++plantedAllocations)); },
          true, false, false },
        { "a lock", [] (FmSynthAudioProcessor&) { const juce::ScopedLock sl (plantedLock); }, false,
          true, false },
        // What the audio thread once did on a quality change: tell the host the
        // latency changed (which also takes the processor's listener lock).
        { "a host notification", [] (FmSynthAudioProcessor& p) { p.updateHostDisplay(); }, false,
          true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto counts = runScenario (c.fault ? 200 : 1400, c.fault);

        EXPECT_GT (counts.blocks, 20);
        EXPECT_EQ (counts.hostCalls > 0, c.callsHost) << counts.hostCalls;

        // (operator new is counted in every build.)
        EXPECT_EQ (counts.allocations > 0, c.allocates) << counts.allocations;
        if (ScopedLockCounter::countsLocks())
        {
            EXPECT_EQ (counts.locks > 0, c.locks) << counts.locks;
        }
    }

    if (!ScopedLockCounter::countsLocks())
        GTEST_SKIP() << "sanitizer build: locks and malloc were not counted";
}

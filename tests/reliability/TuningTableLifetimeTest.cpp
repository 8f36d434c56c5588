// Replaced tuning tables: kept while an audio block that may read them runs,
// freed afterwards, so that loads and restores do not pile them up.
#include "support/ProcessorHarness.h"
#include "support/SavedState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <thread>
#include <unistd.h>

// AddressSanitizer keeps freed memory in quarantine, so it stays resident.
#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_FREED_MEMORY_STAYS_RESIDENT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_FREED_MEMORY_STAYS_RESIDENT 1
#endif
#endif

namespace
{
const char* const kScale = "! five.scl\nFive tones\n5\n240.0\n480.0\n720.0\n960.0\n2/1\n";

long residentBytes()
{
    std::ifstream statm ("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf (_SC_PAGESIZE);
}
} // namespace

TEST (TuningTableLifetime, AReplacedTableLivesUntilTheBlocksThatMayReadItHaveEnded)
{
    ProcessorTuning tuning;
    ASSERT_EQ (tuning.load (kScale, {}), "");
    const tuning::Table* first = tuning.getTable().load();

    {
        const ProcessorTuning::AudioBlock block (tuning);
        ASSERT_EQ (tuning.load (kScale, {}), "");
        tuning.reset();
        // Both the first table and the second may be in this block's hands.
        EXPECT_EQ (tuning.getNumRetiredTables(), 2);
        EXPECT_FLOAT_EQ (first->frequency[69], 440.0f);
    }

    // The next replacement, with no block running, frees them and its own.
    ASSERT_EQ (tuning.load (kScale, {}), "");
    EXPECT_EQ (tuning.getNumRetiredTables(), 0);
    tuning.reset();
    EXPECT_EQ (tuning.getNumRetiredTables(), 0);
    EXPECT_EQ (tuning.getTable().load(), nullptr);
}

// 20,000 restores of a state with a tuning while blocks render: the replaced
// tables are freed (each is about 690 bytes; kept, they would add 13 MB).
TEST (TuningTableLifetime, RestoresWithATuningDoNotGrowMemory)
{
    ProcessorHarness source;
    ASSERT_EQ (source.processor->getTuning().load (kScale, {}), "");
    const auto blob = savedStateOf (*source.processor);

    ProcessorHarness h (48000.0, 128);
    auto& p = *h.processor;
    std::atomic<bool> running { true };
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 128);
            juce::MidiBuffer midi;
            for (int block = 0; running; ++block)
            {
                midi.clear();
                midi.addEvent (juce::MidiMessage::noteOn (1, 48 + block % 24, 0.7f), 0);
                p.processBlock (buffer, midi);
            }
        });

    auto restore = [&] (int times)
    {
        for (int i = 0; i < times; ++i)
            p.setStateInformation (blob.getData(), (int) blob.getSize());
    };

    restore (500); // the allocator's own pools settle first
    const long before = residentBytes();
    restore (20000);
    [[maybe_unused]] const long growth = residentBytes() - before;
    running = false;
    audio.join();

    EXPECT_TRUE (p.getTuning().isActive());
    // With the audio stopped, the next replacement frees whatever a block
    // still held when the last restores ran.
    p.setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_EQ (p.getTuning().getNumRetiredTables(), 0);

#if defined(VELMORA_FREED_MEMORY_STAYS_RESIDENT)
    GTEST_SKIP() << "AddressSanitizer build: resident memory is not compared";
#else
    EXPECT_LE (growth, 1024 * 1024) << "resident memory grew by " << growth << " bytes";
    std::printf ("resident memory growth over 20000 restores: %ld bytes\n", growth);
#endif
}

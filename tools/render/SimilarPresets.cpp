/*
 * Ranks presets by their distance in timbre from a chosen one and formats the nearest as text
 * lines. Factory features come ready-made, while user presets are measured here by several threads
 * that share a counter, before the search reads them.
 */
#include "SimilarPresets.h"

#include "PresetSetup.h"
#include "similarity/TimbreProbe.h"
#include "timbre/FactoryTimbre.h"

#include <atomic>
#include <thread>

namespace render
{
juce::StringArray similarPresetLines (const FmSynthAudioProcessor& processor, int index, int count,
                                      int jobs)
{
    const auto& users = processor.getUserPresets();
    auto candidates = timbre::factoryCandidates();
    const size_t firstUser = candidates.size();

    // Every slot is added before the threads start, as growing the vector later would move the
    // elements they write to.
    for (size_t i = 0; i < users.size(); ++i)
        candidates.push_back ({ timbre::kNumFactoryTimbres + (int) i, {} });

    std::atomic<size_t> next { 0 };
    auto work = [&]
    {
        // Each next++ hands out a different index, so no two threads write the same slot.
        for (size_t i = next++; i < users.size(); i = next++)
            candidates[firstUser + i].features = similarity::measurePreset (users[i].values);
    };

    std::vector<std::thread> threads;

    // Counts from 1 because the calling thread works too: 4 jobs start 3 threads.
    for (int t = 1; t < juce::jlimit (1, 64, jobs); ++t)
        threads.emplace_back (work);

    work();

    for (auto& t : threads)
        t.join();

    const auto list = listPresets (processor);
    const auto& target = candidates[(size_t) index].features;
    juce::StringArray lines;
    int rank = 0;

    for (const auto& n : timbre::factoryTimbreSpace().nearest (target, index, candidates, count))
    {
        const auto& p = list[(size_t) n.index];
        lines.add (juce::String::formatted ("%2d  %6.3f  %-7s %s", ++rank, n.distance,
                                            p.category.toRawUTF8(), p.name.toRawUTF8()));
    }

    return lines;
}
} // namespace render

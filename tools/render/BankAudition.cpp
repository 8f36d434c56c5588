/*
 * Renders factory presets on their phrases, measures them and condenses the results into level
 * statistics and lists of outliers. auditionBank spreads auditionPreset over several threads,
 * which share an atomic counter and a result array sized beforehand; the measurements are kept and
 * the audio is dropped. makeLevelReport takes its medians first and judges the presets against
 * them in a later pass, so it needs the complete bank. The fixed presets count towards the
 * whole-bank median and the category extremes but are not listed as outliers.
 */
#include "BankAudition.h"

#include "OfflineRender.h"
#include "plugin/PluginProcessor.h"
#include "presets/FactoryPresets.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace render
{
bool isFixedPreset (int index)
{
    return std::find (kFixedPresets.begin(), kFixedPresets.end(), index) != kFixedPresets.end();
}

// index must be a valid position in the factory table, as it is used unchecked. The processor is
// local to the call, so nothing it holds carries over from one preset to the next.
PresetAudition auditionPreset (int index, bool limiter)
{
    const auto& preset = presets::kFactoryPresets[(size_t) index];

    PresetAudition a;
    a.index = index;
    a.name = preset.name;
    a.category = preset.category;
    a.phrase = &phraseForPreset (index);

    RenderSettings settings;
    settings.sampleRate = kAuditionSampleRate;
    settings.blockSize = kAuditionBlockSize;
    settings.maxQuietTailSeconds = kAuditionMaxQuietTailSeconds;

    FmSynthAudioProcessor processor;
    processor.setLimiterEnabled (limiter);
    prepareProcessor (processor, settings);
    processor.loadPreset (index);

    const auto midi = phraseToMidi (*a.phrase, settings.sampleRate);
    // The phrase needs at least one note, since front() on an empty list is undefined.
    const auto& first = a.phrase->notes.front();
    a.timing.firstNoteOn = secondsToSamples (first.startSeconds, settings.sampleRate);
    a.timing.firstNoteOff =
        secondsToSamples (first.startSeconds + first.lengthSeconds, settings.sampleRate);
    a.timing.lastNoteOff = secondsToSamples (a.phrase->endSeconds(), settings.sampleRate);

    a.audio = renderToBuffer (processor, midi, a.timing.lastNoteOff, settings);
    a.measurements = measure (a.audio, settings.sampleRate, a.timing);
    return a;
}

std::vector<PresetAudition>
auditionBank (int jobs, const std::function<void (const PresetAudition&)>& onRendered)
{
    std::vector<PresetAudition> results ((size_t) presets::kNumFactoryPresets);
    std::atomic<int> next { 0 };

    auto work = [&]
    {
        // Each increment hands out an index once, so no two threads render the same preset or
        // write the same result, and the array needs no lock.
        for (int i = next++; i < presets::kNumFactoryPresets; i = next++)
        {
            auto a = auditionPreset (i);

            // Calls can overlap on different threads, so the callback must guard whatever it
            // shares.
            if (onRendered)
                onRendered (a);

            // Freed before storing, so the finished bank does not hold every render in memory.
            a.audio = {};
            results[(size_t) i] = std::move (a);
        }
    };

    jobs = juce::jlimit (1, presets::kNumFactoryPresets, jobs);
    std::vector<std::thread> threads;

    // Counts from 1 because the calling thread works too: with jobs at 4, three threads are
    // started.
    for (int t = 1; t < jobs; ++t)
        threads.emplace_back (work);

    work();

    for (auto& t : threads)
        t.join();

    return results;
}

std::vector<juce::String> bankCategories()
{
    std::vector<juce::String> categories;

    for (const auto& p : presets::kFactoryPresets)
        if (std::find (categories.begin(), categories.end(), juce::String (p.category)) ==
            categories.end())
            categories.push_back (p.category);

    return categories;
}

namespace
{
// Takes a copy because it sorts. An even count averages the middle two: 1, 2, 4, 9 gives 3.
double median (std::vector<double> v)
{
    if (v.empty())
        return 0.0;

    std::sort (v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}
} // namespace

LevelReport makeLevelReport (const std::vector<PresetAudition>& bank)
{
    LevelReport report;
    std::vector<double> all, voiced, voicedLoudness;

    for (const auto& a : bank)
    {
        all.push_back (a.measurements.rmsDb);

        if (!isFixedPreset (a.index))
        {
            voiced.push_back (a.measurements.rmsDb);
            voicedLoudness.push_back (a.measurements.loudnessLufs);
        }
    }

    report.medianDb = median (all);
    report.voicedMedianDb = median (voiced);
    report.loudnessMedianLufs = median (voicedLoudness);

    if (!voicedLoudness.empty())
    {
        const auto [lo, hi] = std::minmax_element (voicedLoudness.begin(), voicedLoudness.end());
        report.loudnessMinLufs = *lo;
        report.loudnessMaxLufs = *hi;
    }

    for (const auto& category : bankCategories())
    {
        CategoryLevels levels;
        levels.category = category;

        for (const auto& a : bank)
        {
            if (a.category != category)
                continue;

            // A negative index means no preset seen yet. Without that test the initial maxDb of 0
            // would hide a category whose levels are all below 0 dB. Ties keep the earlier preset.
            if (levels.quietest < 0 || a.measurements.rmsDb < levels.minDb)
            {
                levels.minDb = a.measurements.rmsDb;
                levels.quietest = a.index;
            }

            if (levels.loudest < 0 || a.measurements.rmsDb > levels.maxDb)
            {
                levels.maxDb = a.measurements.rmsDb;
                levels.loudest = a.index;
            }
        }

        report.categories.push_back (levels);
    }

    for (const auto& a : bank)
    {
        if (isFixedPreset (a.index))
            continue;

        // A silent preset (minus infinity) is outside any window.
        if (!(std::abs (a.measurements.rmsDb - report.medianDb) <= kLevelWindowDb))
            report.outsideWindow.push_back (a.index);

        if (a.measurements.peakDb > kHotPeakDb)
            report.tooHot.push_back (a.index);

        // The negated comparison also catches NaN, which results when both the loudness and the
        // median are minus infinity.
        if (!(std::abs (a.measurements.loudnessLufs - report.loudnessMedianLufs) <=
              kLoudnessWindowLu))
            report.outsideLoudness.push_back (a.index);
    }

    return report;
}
} // namespace render

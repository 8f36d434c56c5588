// The timbre features and the ranking built on them: the compiled-in factory
// table is what the bank's renders measure now, the ranking groups the bank's
// categories, a user preset that copies a factory preset finds it first, and
// velmora-render --similar prints the ranking.
#include "RenderTestSupport.h"
#include "TimbreTable.h"
#include "plugin/PluginProcessor.h"
#include "presets/FactoryPresets.h"
#include "similarity/TimbreProbe.h"
#include "similarity/UserTimbreCache.h"
#include "support/TimbreCacheWait.h"
#include "timbre/FactoryTimbre.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <thread>

using namespace rendertest;

namespace
{
// Points the processor's data folder at folder while it lives.
struct DataFolderAt
{
    explicit DataFolderAt (const juce::File& folder)
    {
        // The setter is static, so the folder applies to the whole process: processors made after
        // this point, also inside helpers and caches, resolve their data folder through it.
        FmSynthAudioProcessor::setVelmoraDataFolderOverride (folder);
    }
    // Goes back to an empty File and not to the folder that was set before. Two of these must
    // therefore not overlap, as the end of the inner one would also drop the outer one's folder.
    ~DataFolderAt() { FmSynthAudioProcessor::setVelmoraDataFolderOverride ({}); }
};

// Saves factory preset index, as recalled, as the user preset name.
void saveCopyOfFactoryPreset (int index, const juce::String& name)
{
    // The processor lives for this call alone; what stays is the saved preset. The caller must
    // hold a DataFolderAt, or the preset goes to the default data folder.
    FmSynthAudioProcessor processor;
    processor.loadPreset (index);
    // A failed ASSERT leaves this helper only. The calling test goes on and fails later, where it
    // needs the preset.
    ASSERT_TRUE (processor.saveUserPreset (name));
}

} // namespace

TEST (FactoryTimbreTable, IsWhatTheBanksRendersMeasureNow)
{
    const auto checkedIn =
        juce::File (VELMORA_SOURCE_DIR).getChildFile ("source/timbre/FactoryTimbreTable.cpp");
    // hardware_concurrency() may return 0 when the count is unknown, hence the lower bound: 0
    // gives one job, 4 give four, 16 give six.
    const auto jobs = (int) std::max (1u, std::min (6u, std::thread::hardware_concurrency()));
    const auto regenerated = render::timbreTableSource (render::measureFactoryTimbre (jobs));

    // Compared as a plain bool, because EXPECT_EQ would print both complete sources on a mismatch.
    // The comparison is on text, so a change in layout alone fails too.
    EXPECT_TRUE (checkedIn.loadFileAsString() == regenerated)
        << "the bank's sound changed: run  velmora-render --timbre-table "
           "source/timbre/FactoryTimbreTable.cpp  and commit the table";
    // The check above reads the file on disk; this one takes the key linked into the test, so a
    // binary built from an older table is noticed.
    EXPECT_EQ (juce::String (timbre::kFactoryTimbreKey),
               regenerated.fromFirstOccurrenceOf ("kFactoryTimbreKey = \"", false, false)
                   .upToFirstOccurrenceOf ("\"", false, false));
}

TEST (TimbreRanking, TwoOfTheThreeNearestShareTheCategoryForMostOfTheBank)
{
    const auto candidates = timbre::factoryCandidates();
    const auto& space = timbre::factoryTimbreSpace();
    int agreeing = 0;

    for (const auto& c : candidates)
    {
        const juce::String category = presets::kFactoryPresets[(size_t) c.index].category;
        int same = 0;

        for (const auto& n : space.nearest (c.features, c.index, candidates, 3))
            same += category == presets::kFactoryPresets[(size_t) n.index].category ? 1 : 0;

        agreeing += same >= 2 ? 1 : 0;
    }

    // The control: the share three presets drawn at random from the other 127
    // would give (two or three of them from the preset's own category).
    const auto choose3 = [] (double n) { return n * (n - 1.0) * (n - 2.0) / 6.0; };
    const auto choose2 = [] (double n) { return n * (n - 1.0) / 2.0; };
    double chance = 0.0;

    for (const auto& c : candidates)
    {
        // Starts at -1 because the loop below also counts the preset itself.
        int others = -1;

        for (const auto& p : presets::kFactoryPresets)
            others +=
                juce::String (p.category) == presets::kFactoryPresets[(size_t) c.index].category
                    ? 1
                    : 0;

        const double rest = (double) candidates.size() - 1.0;
        // Exactly two from the category plus all three from it, over all draws. With 15 others
        // among 127: (105 * 112 + 455) / 333375, about 3.7 %. A category with fewer than two
        // others adds 0.
        chance += (choose2 (others) * (rest - others) + choose3 (others)) / choose3 (rest);
    }

    chance /= (double) candidates.size();
    const double share = (double) agreeing / (double) candidates.size();
    std::printf ("Presets with two of their three nearest in their own category: %d of %d "
                 "(%.1f %%; three drawn at random: %.1f %%)\n",
                 agreeing, (int) candidates.size(), 100.0 * share, 100.0 * chance);
    // Only this fixed bound is asserted, the chance share is just printed. For 128 presets it
    // takes at least 90 that agree.
    EXPECT_GE (share, 0.70);
}

TEST (TimbreRanking, AUserPresetSavedAsACopyOfAFactoryPresetFindsItFirst)
{
    const auto folder = freshFolder ("copy-finds-original");
    // Declared before the cache and so destroyed after it: the override still holds while the
    // cache shuts down.
    const DataFolderAt data (folder);
    similarity::UserTimbreCache cache;

    // One of each category.
    const int originals[] = { 0, 16, 20, 31, 42, 52, 63, 121 };
    std::vector<juce::File> files;

    for (int index : originals)
    {
        const auto name = juce::String ("Copy of ") + presets::kFactoryPresets[(size_t) index].name;
        saveCopyOfFactoryPreset (index, name);
        files.push_back (FmSynthAudioProcessor::getUserPresetFileForName (name));
    }

    // The request is worked off in the background, so find() below is meaningful only once the
    // cache is idle.
    cache.request (files);
    ASSERT_TRUE (timbretest::waitUntilIdle (cache));

    auto candidates = timbre::factoryCandidates();

    for (size_t i = 0; i < files.size(); ++i)
    {
        const auto features = cache.find (files[i]);
        ASSERT_TRUE (features.has_value()) << files[i].getFileName();
        // Factory presets use the indices 0 to 127. The copies go on from 128 in the order of the
        // originals, which lets the loop below pair candidates[128 + i] with originals[i].
        candidates.push_back ({ 128 + (int) i, *features });
    }

    for (size_t i = 0; i < files.size(); ++i)
    {
        const auto& copy = candidates[128 + i];
        const auto ranking =
            timbre::factoryTimbreSpace().nearest (copy.features, copy.index, candidates, 3);
        ASSERT_FALSE (ranking.empty());
        // The other seven copies are candidates too, so the original has to come before them as
        // well as before the rest of the bank.
        EXPECT_EQ (ranking.front().index, originals[i]) << files[i].getFileName();
        EXPECT_LT (ranking.front().distance, 1.0e-3) << files[i].getFileName();
    }
}

TEST (RenderSimilar, PrintsTheNearestPresetsWithTheirDistances)
{
    const auto folder = freshFolder ("render-similar");
    const auto home = folder.getChildFile ("home");
    {
        // The override ends with this block. The program run below gets the same folder through
        // its home argument instead.
        const DataFolderAt data (userPresetsFolderIn (home).getParentDirectory());
        saveCopyOfFactoryPreset (48, "Bell Copy");
    }

    struct Case
    {
        std::vector<juce::String> args;
        int lines;
        const char* first; // the end of the first line
    };

    // The same preset asked for by user name, by factory name and by factory index. The second
    // case gives no --count and so pins the default of 8 lines.
    const Case cases[] = {
        { { "--similar", "Bell Copy", "--count", "3" }, 3, "Bells   FM Bell" },
        { { "--similar", "FM Bell" }, 8, "User    Bell Copy" },
        { { "--similar", "48", "--count", "1" }, 1, "User    Bell Copy" },
    };

    for (const auto& c : cases)
    {
        const auto r = runRender (c.args, home);
        ASSERT_EQ (r.exitCode, 0) << r.err;
        // Without trimEnd() the final line break would count as one more, empty line.
        const auto lines = juce::StringArray::fromLines (juce::String (r.out).trimEnd());
        EXPECT_EQ (lines.size(), c.lines) << r.out;
        EXPECT_TRUE (lines[0].endsWith (c.first)) << r.out;
        EXPECT_TRUE (lines[0].startsWith (" 1   0.000")) << r.out;
    }

    // An unknown name, a count below one, a count without --similar, and --similar combined with a
    // render option: each must exit with 1, explain itself on the error output and print nothing
    // on the standard output.
    for (const auto& args :
         { std::vector<juce::String> { "--similar", "No Such Preset" },
           std::vector<juce::String> { "--similar", "FM Bell", "--count", "0" },
           std::vector<juce::String> { "--count", "3" },
           std::vector<juce::String> { "--similar", "FM Bell", "--phrase", "chord" } })
    {
        const auto r = runRender (args, home);
        EXPECT_EQ (r.exitCode, 1) << args[0];
        EXPECT_TRUE (r.out.empty()) << r.out;
        EXPECT_FALSE (r.err.empty());
    }
}

// Instances that share one data folder (two tracks of a project, two
// programs): every star and every saved or deleted preset that one of them
// writes is kept, and shows in the others.
#include "support/StarWorker.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <numeric>
#include <random>
#include <set>
#include <vector>

namespace
{
constexpr int kStarsEach = 40;

// The ids the favourites file holds, each line once.
std::set<juce::String> idsInTheFile()
{
    juce::StringArray lines;
    lines.addLines (FmSynthAudioProcessor::getFavoritesFile().loadFileAsString());
    lines.removeEmptyStrings();
    return { lines.begin(), lines.end() };
}

std::set<int> everyStarredIndex (int count)
{
    std::vector<int> all ((size_t) count);
    std::iota (all.begin(), all.end(), 0);
    return { all.begin(), all.end() };
}

std::set<int> shownStars (const FmSynthAudioProcessor& p)
{
    const auto indices = p.getFavoriteIndices();
    return { indices.begin(), indices.end() };
}

int userIndexOf (const FmSynthAudioProcessor& p, const juce::String& name)
{
    const auto& list = p.getUserPresets();

    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name)
            return FmSynthAudioProcessor::kNumFactoryPresets + (int) i;

    return -1;
}
} // namespace

TEST (SharedDataFolder, TwoInstancesInOneProcessKeepEveryStar)
{
    // Two processors built before either stars anything, starring 40 presets
    // each in turns: in strict alternation, one after the other, shuffled.
    const struct
    {
        const char* what;
        std::function<std::vector<int>()> order; // 0: the first instance's turn, 1: the second's
    } orders[] = {
        { "alternating",
          []
          {
              std::vector<int> turns;
              for (int i = 0; i < kStarsEach; ++i)
                  turns.insert (turns.end(), { 0, 1 });
              return turns;
          } },
        { "one after the other",
          []
          {
              std::vector<int> turns ((size_t) kStarsEach, 0);
              turns.resize (2 * kStarsEach, 1);
              return turns;
          } },
        { "shuffled",
          []
          {
              std::vector<int> turns ((size_t) kStarsEach, 0);
              turns.resize (2 * kStarsEach, 1);
              std::shuffle (turns.begin(), turns.end(), std::mt19937 (23));
              return turns;
          } },
    };

    for (const auto& o : orders)
    {
        TempDataFolder data;
        FmSynthAudioProcessor first, second;
        FmSynthAudioProcessor* instances[] = { &first, &second };
        int next[] = { 0, kStarsEach };

        for (int turn : o.order())
            instances[turn]->toggleFavorite (next[turn]++);

        first.getPresetLibrary().refreshIfChanged();
        second.getPresetLibrary().refreshIfChanged();

        EXPECT_EQ (idsInTheFile().size(), (size_t) (2 * kStarsEach)) << o.what;
        EXPECT_EQ (shownStars (first), everyStarredIndex (2 * kStarsEach)) << o.what;
        EXPECT_EQ (shownStars (second), everyStarredIndex (2 * kStarsEach)) << o.what;
    }
}

TEST (SharedDataFolder, TwoProgramsStarringAtOnceKeepEveryStar)
{
    const auto program = juce::File::getSpecialLocation (juce::File::currentExecutableFile);

    for (int repetition = 0; repetition < 3; ++repetition)
    {
        TempDataFolder data;
        const auto sync = data.get().getSiblingFile (data.get().getFileName() + "-sync");
        ASSERT_TRUE (sync.createDirectory().wasOk());

        std::unique_ptr<juce::ChildProcess> workers[2];

        for (int w = 0; w < 2; ++w)
        {
            workers[w] = std::make_unique<juce::ChildProcess>();
            ASSERT_TRUE (workers[w]->start (
                juce::StringArray { program.getFullPathName(), starworker::kOption,
                                    data.get().getFullPathName(), sync.getFullPathName(),
                                    juce::String (w * kStarsEach), juce::String (kStarsEach), "2" },
                juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr));
        }

        // Both are built and waiting before either stars anything.
        ASSERT_TRUE (sync.getChildFile ("go").create().wasOk());

        for (int w = 0; w < 2; ++w)
        {
            const auto output = workers[w]->readAllProcessOutput();
            // Whatever the program reported (a sanitizer, an assertion) joins
            // this test's output, where the test scripts look for it.
            std::cout << output;
            ASSERT_TRUE (workers[w]->waitForProcessToFinish (60000)) << repetition;
            EXPECT_EQ (workers[w]->getExitCode(), 0u) << repetition << ": " << output;
            EXPECT_TRUE (output.contains ("stars " + juce::String (2 * kStarsEach)))
                << "program " << w << ", repetition " << repetition << ": " << output;
        }

        EXPECT_EQ (idsInTheFile().size(), (size_t) (2 * kStarsEach)) << repetition;
        FmSynthAudioProcessor afterwards;
        EXPECT_EQ (shownStars (afterwards), everyStarredIndex (2 * kStarsEach)) << repetition;
        sync.deleteRecursively();
    }
}

TEST (SharedDataFolder, EachInstanceShowsWhatAnotherWrote)
{
    TempDataFolder data;
    FmSynthAudioProcessor a, b;
    auto& libraryA = a.getPresetLibrary();
    auto& libraryB = b.getPresetLibrary();

    EXPECT_FALSE (libraryB.refreshIfChanged()) << "nothing changed yet";

    // A preset one saves is listed by the other, and a star given to it there
    // shows here.
    ASSERT_TRUE (a.saveUserPreset ("Mine"));
    EXPECT_TRUE (libraryB.refreshIfChanged());
    ASSERT_EQ (userIndexOf (b, "Mine"), 128);
    b.loadPreset (128);
    b.toggleFavorite (128);
    EXPECT_TRUE (libraryA.refreshIfChanged());
    EXPECT_TRUE (a.isFavorite (userIndexOf (a, "Mine")));
    EXPECT_FALSE (libraryA.refreshIfChanged()) << "nothing changed since";

    // A preset saved before the current one in name order leaves each
    // instance on the preset it was on.
    ASSERT_TRUE (b.saveUserPreset ("Another"));
    b.loadPreset (userIndexOf (b, "Mine"));
    EXPECT_TRUE (libraryA.refreshIfChanged());
    EXPECT_EQ (a.getCurrentPresetIndex(), userIndexOf (a, "Mine"));
    EXPECT_EQ (a.getUserPresets().size(), 2u);

    // A toggle takes the star away as this instance showed it, from what the
    // file holds: a star the other instance already took away stays away.
    a.toggleFavorite (5);
    EXPECT_TRUE (libraryB.refreshIfChanged());
    b.toggleFavorite (5);
    ASSERT_TRUE (a.isFavorite (5)) << "not read again yet";
    a.toggleFavorite (5);
    EXPECT_FALSE (a.isFavorite (5));
    EXPECT_EQ (idsInTheFile().count ("factory:5"), 0u);

    // A preset one deletes goes from the other with its star; the other, on
    // that preset, is then on none.
    a.deleteUserPreset (userIndexOf (a, "Mine"));
    EXPECT_TRUE (libraryB.refreshIfChanged());
    EXPECT_EQ (userIndexOf (b, "Mine"), -1);
    EXPECT_EQ (b.getCurrentPresetIndex(), -1);
    EXPECT_TRUE (b.getFavoriteIndices().empty());
    EXPECT_EQ (idsInTheFile(), std::set<juce::String> {});
}

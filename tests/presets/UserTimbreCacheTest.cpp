// The features of user presets, measured in the background and cached beside
// each preset file by its content: written once, reused by a later cache,
// measured again when the preset file or the factory table changes, and a
// cache file that cannot be read as one is never replaced.
#include "similarity/UserTimbreCache.h"
#include "similarity/TimbreProbe.h"
#include "support/TempDataFolder.h"
#include "support/TimbreCacheWait.h"
#include "timbre/FactoryTimbre.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
const juce::String kPreset = "VelmoraPreset 1\r\nalgorithm=1\r\nop1_level=0.8\r\nop2_level=0.6\r\n";
// Differs from the first text in one digit, so both files have the same length and only their
// content tells them apart.
const juce::String kChanged =
    "VelmoraPreset 1\r\nalgorithm=1\r\nop1_level=0.8\r\nop2_level=0.2\r\n";

// A new cache's view of the file: its features and how many renders it made.
std::pair<std::optional<timbre::Features>, int> measureWithNewCache (const juce::File& file)
{
    // A new cache has nothing in memory, so features it returns without a render must come from
    // the file on disk. The work runs in the background, which is why the wait has to come before
    // the result and the render count are read. The wait is checked with EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    similarity::UserTimbreCache cache;
    cache.request ({ file });
    EXPECT_TRUE (timbretest::waitUntilIdle (cache));
    return { cache.find (file), cache.rendersMade() };
}

// The expected features, parsed and measured without any cache. The comparisons with them are
// exact, so the probe must give the same result each time.
timbre::Features measuredDirectly (const juce::String& text)
{
    presets::ParameterValues values;
    EXPECT_TRUE (presets::parseUserPresetLines (juce::StringArray::fromLines (text), values));
    return similarity::measurePreset (values);
}
} // namespace

TEST (UserTimbreCache, IsWrittenOnceAndReusedWhileThePresetIsUnchanged)
{
    TempDataFolder data;
    const auto file = data.writePreset ("Soft.velmora", kPreset);
    // The cache file's name is the preset's full file name, extension included, with a dot before
    // it and ".timbre" after it.
    const auto cacheFile = similarity::UserTimbreCache::cacheFileFor (file);
    EXPECT_EQ (cacheFile.getFileName(), ".Soft.velmora.timbre");
    EXPECT_EQ (cacheFile.getParentDirectory(), file.getParentDirectory());

    const auto [first, firstRenders] = measureWithNewCache (file);
    ASSERT_TRUE (first.has_value());
    EXPECT_EQ (firstRenders, 1);
    EXPECT_EQ (*first, measuredDirectly (kPreset)) << "the probe the factory table is made with";
    ASSERT_TRUE (cacheFile.existsAsFile());
    const auto written = cacheFile.loadFileAsString();
    EXPECT_TRUE (written.startsWith ("VelmoraTimbre 1"));
    // The key ties the measurement to the factory table it was made with; a file with another key
    // is measured again.
    EXPECT_TRUE (written.contains (juce::String ("key=") + timbre::kFactoryTimbreKey));

    // A later cache (another session) reads the file instead of rendering.
    const auto [again, againRenders] = measureWithNewCache (file);
    EXPECT_EQ (againRenders, 0);
    ASSERT_TRUE (again.has_value());
    // The features went through text and back, so they must be written with enough digits to be
    // read as the same values.
    EXPECT_EQ (*again, *first);
    EXPECT_EQ (cacheFile.loadFileAsString(), written);

    // The same cache asked again reads the preset again but renders nothing.
    similarity::UserTimbreCache cache;
    cache.request ({ file });
    ASSERT_TRUE (timbretest::waitUntilIdle (cache));
    cache.request ({ file });
    ASSERT_TRUE (timbretest::waitUntilIdle (cache));
    // The count covers both requests: the first is answered from the file and the second must not
    // render either.
    EXPECT_EQ (cache.rendersMade(), 0);
}

TEST (UserTimbreCache, MeasuresAgainWhenThePresetOrTheTableChangedAndKeepsForeignFiles)
{
    // One way to make a stored measurement unusable. The change runs between two measurements made
    // by separate caches, and measuredText points to the preset text whose features the second one
    // must return.
    struct Case
    {
        const char* what;
        std::function<void (const juce::File& preset, const juce::File& cache)> change;
        bool rewritten; // the cache file is replaced by the new measurement
        const juce::String* measuredText;
    };

    const Case cases[] = {
        { "the preset file changed",
          [] (const juce::File& preset, const juce::File&) { preset.replaceWithText (kChanged); },
          true, &kChanged },
        { "made against another factory table",
          [] (const juce::File&, const juce::File& cache)
          {
              // Only the key is altered, so the file still reads as a cache file, just one for
              // another table. That makes it replaceable, unlike the cases below, where the
              // content cannot be read as a cache file.
              cache.replaceWithText (cache.loadFileAsString().replace (
                  juce::String ("key=") + timbre::kFactoryTimbreKey, "key=0123456789abcdef"));
          },
          true, &kPreset },
        { "a number is not one",
          [] (const juce::File&, const juce::File& cache)
          { cache.replaceWithText (cache.loadFileAsString().replace ("features=", "features=x")); },
          false, &kPreset },
        { "not a cache file at all",
          [] (const juce::File&, const juce::File& cache) { cache.replaceWithText ("hello\n"); },
          false, &kPreset },
        { "a folder in its place",
          [] (const juce::File&, const juce::File& cache)
          {
              // The file has to go first, since a folder cannot be created under a name that is
              // taken.
              cache.deleteFile();
              cache.createDirectory();
          },
          false, &kPreset },
    };

    for (const auto& c : cases)
    {
        TempDataFolder data;
        const auto file = data.writePreset ("Soft.velmora", kPreset);
        const auto cacheFile = similarity::UserTimbreCache::cacheFileFor (file);
        // This first measurement writes the cache file that the change then works on.
        ASSERT_EQ (measureWithNewCache (file).second, 1) << c.what;

        c.change (file, cacheFile);
        // A folder has no text to compare, so a fixed word stands for it. If a file took its
        // place, the comparison below would notice.
        const auto before =
            cacheFile.isDirectory() ? juce::String ("folder") : cacheFile.loadFileAsString();

        const auto [features, renders] = measureWithNewCache (file);
        // The preset is rendered in every case, even where the result cannot be stored: a blocked
        // cache file costs a new render but never the features.
        EXPECT_EQ (renders, 1) << c.what;
        ASSERT_TRUE (features.has_value()) << c.what;
        EXPECT_EQ (*features, measuredDirectly (*c.measuredText)) << c.what;

        const auto after =
            cacheFile.isDirectory() ? juce::String ("folder") : cacheFile.loadFileAsString();
        EXPECT_EQ (after != before, c.rewritten) << c.what;

        if (c.rewritten)
        {
            // A third cache must find the replaced file usable, which shows that it was written
            // with the current key and for the current preset text.
            EXPECT_EQ (measureWithNewCache (file).second, 0) << c.what << ": cached again";
        }
    }
}

TEST (UserTimbreCache, APresetThatCannotBeReadHasNoFeaturesAndNoCacheFile)
{
    TempDataFolder data;
    // One file exists without a valid header, the other was never created. Both must end the same
    // way, without a render and without holding up the wait.
    const auto files = { data.writePreset ("Broken.velmora", "not a preset\r\n"),
                         data.presetsFolder().getChildFile ("Missing.velmora") };

    similarity::UserTimbreCache cache;
    cache.request (files);
    ASSERT_TRUE (timbretest::waitUntilIdle (cache));

    for (const auto& f : files)
    {
        EXPECT_FALSE (cache.find (f).has_value()) << f.getFileName();
        EXPECT_FALSE (similarity::UserTimbreCache::cacheFileFor (f).exists()) << f.getFileName();
    }

    EXPECT_EQ (cache.rendersMade(), 0);
}

TEST (UserTimbreCache, CacheFilesOfPresetsThatAreGoneAreRemovedAndForeignOnesKept)
{
    TempDataFolder data;
    const auto kept = data.writePreset ("Kept.velmora", kPreset);
    const auto gone = data.writePreset ("Gone.velmora", kChanged);
    ASSERT_EQ (measureWithNewCache (kept).second, 1);
    ASSERT_EQ (measureWithNewCache (gone).second, 1);

    // Named just as the cache file of a preset "Other.velmora", which does not exist. Only its
    // content shows that it is not a cache file, so removal cannot go by the name alone.
    const auto foreign = data.presetsFolder().getChildFile (".Other.velmora.timbre");
    foreign.replaceWithText ("notes of another program\n");
    ASSERT_TRUE (gone.deleteFile());

    // Only the kept preset is requested, yet the cache file of the deleted one must disappear: the
    // clean-up looks at what lies in the folder, not just at the files it was asked for.
    measureWithNewCache (kept);
    EXPECT_TRUE (similarity::UserTimbreCache::cacheFileFor (kept).existsAsFile());
    EXPECT_FALSE (similarity::UserTimbreCache::cacheFileFor (gone).exists());
    EXPECT_TRUE (foreign.existsAsFile()) << "not one of ours: kept";
}

TEST (UserTimbreCache, AValueThatIsNotANumberIsSkippedAsARecallSkipsIt)
{
    // A recall leaves such a parameter at its default; the probe must measure
    // that same sound.
    for (const char* line : { "op2_level=nan\r\n", "op2_level=-nan\r\n" })
    {
        presets::ParameterValues values, withNaN;
        ASSERT_TRUE (presets::parseUserPresetLines (
            juce::StringArray::fromLines ("VelmoraPreset 1\r\nalgorithm=1\r\n"), values));
        ASSERT_TRUE (presets::parseUserPresetLines (
            juce::StringArray::fromLines (juce::String ("VelmoraPreset 1\r\nalgorithm=1\r\n") +
                                          line),
            withNaN));
        // The parser keeps the entry, so it is the probe that has to skip it. Without this check
        // and the next, the test would also pass if the line were dropped, or read as 0, before it
        // reached the probe.
        ASSERT_EQ (withNaN.size(), values.size() + 1) << line;
        EXPECT_TRUE (std::isnan (withNaN.back().second)) << line;
        // A NaN that got into the samples would fail this comparison, since NaN is not equal even
        // to itself.
        EXPECT_EQ (similarity::renderProbe (withNaN), similarity::renderProbe (values)) << line;
    }
}

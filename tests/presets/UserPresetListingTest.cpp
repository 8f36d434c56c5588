// The user preset list after files in the folder were added, changed,
// renamed, replaced or removed by other programs, while the processor keeps
// what it read of unchanged files between listings.
#include "presets/PresetFileCache.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
struct ListedPreset
{
    juce::String name, path;
    presets::ParameterValues values;

    bool operator== (const ListedPreset& other) const
    {
        return name == other.name && path == other.path && values == other.values;
    }
};

std::ostream& operator<< (std::ostream& out, const ListedPreset& p)
{
    out << p.name << " (" << p.path << "):";

    for (const auto& [id, value] : p.values)
        out << " " << id << "=" << value;

    return out;
}

std::vector<ListedPreset> listOf (const FmSynthAudioProcessor& p)
{
    std::vector<ListedPreset> list;

    for (const auto& preset : p.getPresetLibrary().getUserPresets())
        list.push_back ({ preset.name, preset.file.getFullPathName(), preset.values });

    return list;
}

// What a processor that never saw the folder before lists.
std::vector<ListedPreset> freshListing()
{
    FmSynthAudioProcessor fresh;
    return listOf (fresh);
}

juce::String presetText (float level)
{
    return "VelmoraPreset 1\nop1_level=" + juce::String (level, 2) + "\nalgorithm=3\n";
}

// Writes the text into the file's own inode (as "cp" over an existing file
// does), optionally putting its modification time back (as "cp -p" does).
void overwriteInPlace (const juce::File& file, const juce::String& text,
                       bool keepModificationTime = false)
{
    const auto path = file.getFullPathName();
    struct stat before;
    ASSERT_EQ (::stat (path.toRawUTF8(), &before), 0);
    const auto bytes = text.replace ("\n", "\r\n").toStdString();
    const int fd = ::open (path.toRawUTF8(), O_WRONLY | O_TRUNC);
    ASSERT_GE (fd, 0);
    ASSERT_EQ (::write (fd, bytes.data(), bytes.size()), (ssize_t) bytes.size());
    ::close (fd);

    if (keepModificationTime)
    {
        const struct timespec times[2] = { before.st_atim, before.st_mtim };
        ASSERT_EQ (::utimensat (AT_FDCWD, path.toRawUTF8(), times, 0), 0);
    }

    struct stat after;
    ASSERT_EQ (::stat (path.toRawUTF8(), &after), 0);
    ASSERT_EQ (after.st_ino, before.st_ino);
    ASSERT_EQ (after.st_size, before.st_size);
}

// Lets the files written so far grow old enough to be remembered.
void waitUntilSettled()
{
    juce::Thread::sleep (1000 * (int) presets::PresetFileCache::kSettleSeconds + 1100);
}
} // namespace

TEST (UserPresetListing, FollowsEveryChangeBehindItsBack)
{
    TempDataFolder data;
    const auto folder = data.presetsFolder();

    for (const char* name : { "Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot", "Golf" })
        data.writePreset (juce::String (name) + ".velmora", presetText (0.25f));

    data.writePreset ("Other.velmora", presetText (0.75f));
    waitUntilSettled();

    FmSynthAudioProcessor p;
    ASSERT_EQ (p.getPresetLibrary().getUserPresets().size(), 8u);

    // Each change leaves the files' sizes as they were, and happens within
    // the same tick of the file system's clock as the listing before it.
    const struct
    {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        { "replaced by a new file",
          [&] { folder.getChildFile ("Alpha.velmora").replaceWithText (presetText (0.5f)); } },
        { "overwritten through the same inode",
          [&] { overwriteInPlace (folder.getChildFile ("Alpha.velmora"), presetText (0.375f)); } },
        { "overwritten again right after a listing, within the same tick of the clock",
          [&]
          {
              p.loadUserPresets();
              overwriteInPlace (folder.getChildFile ("Alpha.velmora"), presetText (0.625f));
          } },
        { "overwritten through the same inode, its modification time put back", [&]
          { overwriteInPlace (folder.getChildFile ("Bravo.velmora"), presetText (0.5f), true); } },
        { "added", [&] { data.writePreset ("Hotel.velmora", presetText (0.5f)); } },
        { "renamed",
          [&] {
              folder.getChildFile ("Charlie.velmora")
                  .moveFileTo (folder.getChildFile ("Charles.velmora"));
          } },
        { "moved over another preset",
          [&] {
              folder.getChildFile ("Other.velmora")
                  .moveFileTo (folder.getChildFile ("Delta.velmora"));
          } },
        { "removed", [&] { folder.getChildFile ("Echo.velmora").deleteFile(); } },
        { "replaced by a link to another preset",
          [&]
          {
              const auto file = folder.getChildFile ("Foxtrot.velmora");
              file.deleteFile();
              ASSERT_EQ (::symlink ("Alpha.velmora", file.getFullPathName().toRawUTF8()), 0);
          } },
        { "the link's target changed",
          [&] { folder.getChildFile ("Alpha.velmora").replaceWithText (presetText (0.875f)); } },
        { "replaced by a folder",
          [&]
          {
              const auto file = folder.getChildFile ("Golf.velmora");
              file.deleteFile();
              file.createDirectory();
          } },
        { "header broken",
          [&]
          {
              folder.getChildFile ("Hotel.velmora")
                  .replaceWithText (presetText (0.5f).replace ("VelmoraPreset", "VelmoraPresex"));
          } },
        { "the whole folder removed", [&] { folder.deleteRecursively(); } },
        { "the folder back with one preset",
          [&] { data.writePreset ("India.velmora", presetText (0.5f)); } },
    };

    for (const auto& c : changes)
    {
        c.change();
        p.loadUserPresets();
        EXPECT_EQ (listOf (p), freshListing()) << c.what;
    }
}

TEST (UserPresetListing, ReadsOnlyWhatChangedSinceTheLastListing)
{
    TempDataFolder data;

    for (int i = 0; i < 50; ++i)
        data.writePreset ("P" + juce::String (i).paddedLeft ('0', 2) + ".velmora",
                          presetText (0.25f));

    waitUntilSettled();
    FmSynthAudioProcessor p;
    const int afterConstruction = p.getPresetLibrary().userPresetFilesParsed();
    ASSERT_EQ (afterConstruction, 50);

    p.loadUserPresets();
    EXPECT_EQ (p.getPresetLibrary().userPresetFilesParsed(), afterConstruction)
        << "an unchanged folder";

    // Saving one preset among many reads that one file, not the folder.
    ASSERT_TRUE (p.saveUserPreset ("New"));
    EXPECT_EQ (p.getPresetLibrary().userPresetFilesParsed(), afterConstruction + 1);
    EXPECT_EQ (p.getPresetLibrary().getUserPresets().size(), 51u);
    EXPECT_EQ (listOf (p), freshListing());

    // A file that is seconds old is read at every listing until it settles.
    p.loadUserPresets();
    EXPECT_EQ (p.getPresetLibrary().userPresetFilesParsed(), afterConstruction + 2);
}

TEST (UserPresetListing, AFileIsRememberedOnlyOnceItsTimesLieMoreThanTwoSecondsBack)
{
    // Some file system clocks tick in whole seconds or two, so a file read
    // soon after a change could change again without its stamp changing: it
    // is read again at every listing until its times lie more than two
    // seconds before the listing, and remembered from then on. Each step
    // lists twice within one second of the clock; the second listing tells
    // whether the first one remembered the file.
    TempDataFolder data;
    const auto folder = data.presetsFolder();
    const struct
    {
        int secondsAfterTheChange;
        bool readAgain;
    } steps[] = { { 1, true }, { 2, true }, { 3, false } };

    bool measured = false;

    // A step that a busy machine stretches past its second is measured again.
    for (int attempt = 0; attempt < 3 && !measured; ++attempt)
    {
        const auto file = data.writePreset ("Young.velmora", presetText (0.25f + 0.125f * attempt));
        struct stat info;
        ASSERT_EQ (::stat (file.getFullPathName().toRawUTF8(), &info), 0);
        const auto changed = std::max (info.st_mtim.tv_sec, info.st_ctim.tv_sec);

        presets::PresetFileCache cache;
        const auto parsesAListing = [&]
        {
            const int before = cache.filesParsed();
            cache.readFolder (folder);
            return cache.filesParsed() > before;
        };

        measured = true;

        for (const auto& step : steps)
        {
            const auto second = changed + step.secondsAfterTheChange;

            while (std::time (nullptr) < second)
                juce::Thread::sleep (5);

            parsesAListing();
            const bool readAgain = parsesAListing();

            if (std::time (nullptr) != second)
            {
                measured = false;
                break;
            }

            EXPECT_EQ (readAgain, step.readAgain)
                << step.secondsAfterTheChange << " s after the file's change";
        }
    }

    EXPECT_TRUE (measured) << "no attempt kept each step within its second";
}

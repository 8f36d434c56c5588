/*
 * Drives the favourites list through a real FmSynthAudioProcessor and compares two views of it:
 * what the processor reports and the raw text of the favourites file. A temporary data folder
 * comes first in every test, and any preset or favourites file the test needs at start-up is
 * written before the processor is constructed, because construction is what reads them. Toggles
 * then rewrite the file at once, so the tests call save explicitly only to show how a list read
 * from disk is cleaned up. Indexes 0 to 127 map to "factory:" ids, and user presets follow from
 * 128 as "user:" ids.
 */
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
// Returns the text unparsed, so the expectations also pin the "\r\n" line endings. JUCE gives an
// empty string for a missing file too, so a test that cares about the difference has to check
// existence separately.
juce::String favouritesFileText()
{
    return FmSynthAudioProcessor::getFavoritesFile().loadFileAsString();
}
} // namespace

TEST (Favorites, ToggleAddsRemovesAndRewritesTheFile)
{
    TempDataFolder folder;
    FmSynthAudioProcessor p;

    p.toggleFavorite (5);
    EXPECT_TRUE (p.isFavorite (5));
    EXPECT_EQ (favouritesFileText(), "factory:5\r\n");

    p.toggleFavorite (5);
    EXPECT_FALSE (p.isFavorite (5));
    // Removing the last star leaves an empty file rather than deleting it; the text comparison
    // alone could not tell the two apart.
    EXPECT_TRUE (FmSynthAudioProcessor::getFavoritesFile().existsAsFile());
    EXPECT_EQ (favouritesFileText(), "");

    // Starring order is kept, not index order.
    p.toggleFavorite (40);
    p.toggleFavorite (2);
    p.toggleFavorite (100);
    EXPECT_EQ (p.getFavoriteIndices(), (std::vector<int> { 40, 2, 100 }));
    EXPECT_EQ (favouritesFileText(), "factory:40\r\nfactory:2\r\nfactory:100\r\n");

    // Invalid indexes are never favourites and toggling them writes nothing.
    FmSynthAudioProcessor::getFavoritesFile().deleteFile();
    // With the file gone, any write would bring it back. 128 is invalid here because the folder
    // holds no user presets, so the valid range ends at 127.
    for (int index : { -1, 128, 1000 })
    {
        EXPECT_FALSE (p.isFavorite (index));
        p.toggleFavorite (index);
    }
    EXPECT_FALSE (FmSynthAudioProcessor::getFavoritesFile().exists());
}

TEST (Favorites, ReaderSkipsJunkAndDuplicates)
{
    TempDataFolder folder;
    // The second "factory:5" is a duplicate once trimmed, and the note, the blank line and "fav:3"
    // are not ids. "factory:200" and "user:Nobody" are well formed, so they stay in the id list
    // although no preset answers to them, which is why only index 5 comes back.
    FmSynthAudioProcessor::getFavoritesFile().replaceWithText (
        "factory:5\n  factory:5  \n# note\n\nfav:3\nfactory:200\nuser:Nobody\n");
    FmSynthAudioProcessor p;

    EXPECT_EQ (p.getFavoriteIds(),
               (std::vector<juce::String> { "factory:5", "factory:200", "user:Nobody" }));
    EXPECT_EQ (p.getFavoriteIndices(), (std::vector<int> { 5 }));

    p.saveFavorites();
    EXPECT_EQ (favouritesFileText(), "factory:5\r\n") << "ids naming no preset are dropped on save";
}

TEST (Favorites, UserPresetsAreNamedExactly)
{
    TempDataFolder folder;
    folder.writePreset ("Alpha.velmora", "VelmoraPreset 1\nop1_level=0.5\n");
    folder.writePreset ("beta.velmora", "VelmoraPreset 1\nop1_level=0.5\n");
    // The two lines differ only in case. Alpha takes index 128 and beta 129, so only "user:beta"
    // resolves, and 130 is one past the end and has an empty id.
    FmSynthAudioProcessor::getFavoritesFile().replaceWithText ("user:Beta\nuser:beta\n");
    FmSynthAudioProcessor p;

    EXPECT_EQ (p.getFavoriteIdForIndex (129), "user:beta");
    EXPECT_EQ (p.getFavoriteIdForIndex (12), "factory:12");
    EXPECT_EQ (p.getFavoriteIdForIndex (130), "");
    EXPECT_EQ (p.getFavoriteIndices(), (std::vector<int> { 129 })) << "user:Beta names nothing";
    EXPECT_TRUE (p.isFavorite (129));
    EXPECT_FALSE (p.isFavorite (128));
}

TEST (Favorites, DeletingAStarredPresetRemovesItsId)
{
    TempDataFolder folder;
    folder.writePreset ("Alpha.velmora", "VelmoraPreset 1\nop1_level=0.5\n");
    FmSynthAudioProcessor p;
    p.toggleFavorite (7);
    p.toggleFavorite (128);
    ASSERT_EQ (favouritesFileText(), "factory:7\r\nuser:Alpha\r\n");

    // Index 128 is Alpha. The delete itself rewrites the file, without a save call from the test.
    ASSERT_TRUE (p.deleteUserPreset (128));
    EXPECT_EQ (favouritesFileText(), "factory:7\r\n");
    EXPECT_EQ (p.getFavoriteIndices(), (std::vector<int> { 7 }));
}

TEST (Favorites, SurviveARestart)
{
    TempDataFolder folder;
    folder.writePreset ("Alpha.velmora", "VelmoraPreset 1\nop1_level=0.5\n");
    {
        // The inner scope destroys the first processor before the second is built, so the list can
        // only travel through the file. Expecting 128 before 12 shows that starring order survives
        // as well.
        FmSynthAudioProcessor p;
        p.toggleFavorite (128);
        p.toggleFavorite (12);
    }
    FmSynthAudioProcessor again;
    EXPECT_EQ (again.getFavoriteIndices(), (std::vector<int> { 128, 12 }));
}

TEST (Favorites, AToggleThatCannotBeWrittenChangesNothing)
{
    // Write failures that hold for root too: the file's name taken by a folder,
    // or the data folder below a regular file.
    enum class Fault
    {
        fileIsAFolder,
        folderUnderAFile
    };

    // The starting list is 3 and 9, so toggling 7 tries to add and toggling 3 tries to remove.
    // Both directions are run against both faults.
    const struct
    {
        const char* what;
        Fault fault;
        int toggled;
    } cases[] = {
        { "adding, favourites file is a folder", Fault::fileIsAFolder, 7 },
        { "removing, favourites file is a folder", Fault::fileIsAFolder, 3 },
        { "adding, data folder under a file", Fault::folderUnderAFile, 7 },
        { "removing, data folder under a file", Fault::folderUnderAFile, 3 },
    };

    for (const auto& c : cases)
    {
        TempDataFolder folder;
        FmSynthAudioProcessor::getFavoritesFile().replaceWithText ("factory:3\r\nfactory:9\r\n");
        FmSynthAudioProcessor p;
        ASSERT_EQ (p.getFavoriteIndices(), (std::vector<int> { 3, 9 })) << c.what;

        const auto plain = folder.get().getChildFile ("plain");

        if (c.fault == Fault::fileIsAFolder)
        {
            // The fault is set up only after the processor has read its list. The file has to go
            // first, since a folder cannot be created under a name that is taken.
            FmSynthAudioProcessor::getFavoritesFile().deleteFile();
            ASSERT_TRUE (FmSynthAudioProcessor::getFavoritesFile().createDirectory().wasOk());
        }
        else
        {
            ASSERT_TRUE (plain.replaceWithText ("plain"));
            // The data folder now sits below a regular file, so neither it nor a favourites file
            // inside it can be created.
            FmSynthAudioProcessor::setVelmoraDataFolderOverride (plain.getChildFile ("data"));
        }

        const bool wasFavourite = p.isFavorite (c.toggled);
        p.toggleFavorite (c.toggled);

        EXPECT_EQ (p.isFavorite (c.toggled), wasFavourite) << c.what;
        EXPECT_EQ (p.getFavoriteIndices(), (std::vector<int> { 3, 9 })) << c.what;

        if (c.fault == Fault::folderUnderAFile)
        {
            // Reached through the temporary folder because getFavoritesFile() follows the
            // override, which points below "plain" at this moment.
            EXPECT_EQ (folder.get().getChildFile ("favorites.txt").loadFileAsString(),
                       "factory:3\r\nfactory:9\r\n")
                << c.what << ": the file the list came from still agrees with it";
            EXPECT_EQ (plain.loadFileAsString(), "plain") << c.what;
            // Points the override back at the temporary folder before this pass ends and the next
            // one sets up its own.
            FmSynthAudioProcessor::setVelmoraDataFolderOverride (folder.get());
        }
        else
        {
            EXPECT_TRUE (FmSynthAudioProcessor::getFavoritesFile().isDirectory()) << c.what;
        }
    }
}

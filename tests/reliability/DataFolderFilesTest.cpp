// Data folder files that the processor reads while it is built, so that a
// fault in reading them crashes the host as it opens the instrument: files
// of nothing but a byte-order mark, favourites files that were not read and
// must survive the next star, and preset names that a favourite id carries
// through a line of the favourites file only when they are escaped.
#include "presets/TextFiles.h"
#include "reliability/AssertionCatcher.h"
#include "reliability/InputChecks.h"
#include "support/SavedState.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr const char* kValidPreset = "VelmoraPreset 1\r\nop1_level=0.5\r\n";

juce::String bytesText (std::initializer_list<int> bytes)
{
    juce::MemoryOutputStream out;
    for (int b : bytes)
        out.writeByte ((char) b);
    return out.toString();
}

void writeBytes (const juce::File& file, std::initializer_list<int> bytes)
{
    juce::MemoryBlock block;
    for (int b : bytes)
        block.append (&b, 1);
    ASSERT_TRUE (file.replaceWithData (block.getData(), block.getSize()));
}
} // namespace

TEST (DataFolderFiles, ByteOrderMarksAloneReadAsEmpty)
{
    // Three bytes, EF BB BF, made the framework's decoder read past its
    // buffer (AddressSanitizer) while the processor was built.
    const struct
    {
        const char* what;
        std::initializer_list<int> bytes;
    } cases[] = {
        { "UTF-8 mark", { 0xef, 0xbb, 0xbf } },
        { "UTF-8 mark and a line end", { 0xef, 0xbb, 0xbf, '\r', '\n' } },
        { "UTF-16 mark, little-endian", { 0xff, 0xfe } },
        { "UTF-16 mark, big-endian", { 0xfe, 0xff } },
        { "UTF-16 mark and an odd byte", { 0xff, 0xfe, 'x' } },
        { "half a UTF-8 mark", { 0xef, 0xbb } },
        { "one byte", { 0xef } },
    };

    for (const auto& c : cases)
    {
        TempDataFolder folder;
        folder.presetsFolder().createDirectory();
        writeBytes (FmSynthAudioProcessor::getFavoritesFile(), c.bytes);
        writeBytes (folder.presetsFolder().getChildFile ("Marked.velmora"), c.bytes);
        folder.writePreset ("Good.velmora", kValidPreset);

        reliability::ScopedAssertionCatcher assertions;
        FmSynthAudioProcessor p;
        ASSERT_EQ (p.getUserPresets().size(), 1u) << c.what;
        EXPECT_EQ (p.getUserPresets()[0].name, "Good") << c.what;
        EXPECT_TRUE (p.getFavoriteIds().empty()) << c.what;
        EXPECT_EQ (p.getFavoritesFileProblem(), "") << c.what << ": the file was read";

        // A file that was read may be rewritten.
        p.toggleFavorite (4);
        EXPECT_EQ (FmSynthAudioProcessor::getFavoritesFile().loadFileAsString(), "factory:4\r\n")
            << c.what;
        EXPECT_EQ (assertions.count(), 0) << c.what;
    }

    // A mark before real content is skipped, as the framework's reader does.
    TempDataFolder folder;
    FmSynthAudioProcessor::getFavoritesFile().replaceWithText (bytesText ({ 0xef, 0xbb, 0xbf }) +
                                                               "factory:9\r\n");
    FmSynthAudioProcessor p;
    EXPECT_EQ (p.getFavoriteIds(), (std::vector<juce::String> { "factory:9" }));
}

TEST (DataFolderFiles, AFavouritesFileThatWasNotReadIsNeverReplaced)
{
    // Each is the user's file, or something that is not a file at all; the
    // next star must not replace it with the one id the program knows.
    const struct
    {
        const char* what;
        std::function<void (const juce::File&)> make;
    } cases[] = {
        { "one byte over the size limit",
          [] (const juce::File& f)
          {
              juce::String line ("factory:3\r\n");
              juce::MemoryOutputStream out;
              while ((juce::int64) out.getDataSize() <= presets::kMaxTextFileBytes)
                  out << line;
              f.replaceWithData (out.getData(), out.getDataSize());
          } },
        { "a FIFO", [] (const juce::File& f) { mkfifo (f.getFullPathName().toRawUTF8(), 0600); } },
        { "a link to /dev/zero",
          [] (const juce::File& f) { symlink ("/dev/zero", f.getFullPathName().toRawUTF8()); } },
    };

    for (const auto& c : cases)
    {
        TempDataFolder folder;
        const auto file = FmSynthAudioProcessor::getFavoritesFile();
        c.make (file);
        struct stat before;
        ASSERT_EQ (lstat (file.getFullPathName().toRawUTF8(), &before), 0) << c.what;

        reliability::ScopedAssertionCatcher assertions;
        FmSynthAudioProcessor p;
        EXPECT_TRUE (p.getFavoriteIds().empty()) << c.what;
        EXPECT_NE (p.getFavoritesFileProblem(), "") << c.what;

        p.toggleFavorite (2);
        p.toggleFavorite (5);
        p.toggleFavorite (2);
        // A star that cannot be written is not given, nor taken away.
        EXPECT_EQ (p.getFavoriteIndices(), (std::vector<int> {})) << c.what << ": not given";

        struct stat after;
        ASSERT_EQ (lstat (file.getFullPathName().toRawUTF8(), &after), 0) << c.what;
        EXPECT_EQ (after.st_ino, before.st_ino) << c.what << ": the file was replaced";
        EXPECT_EQ (after.st_size, before.st_size) << c.what;
        EXPECT_EQ (after.st_mode, before.st_mode) << c.what;
        EXPECT_EQ (folder.get().findChildFiles (juce::File::findFiles, false, ".*").size(), 0)
            << c.what << ": a temporary file is left";
        EXPECT_EQ (assertions.count(), 0) << c.what;
    }
}

TEST (DataFolderFiles, EveryReadablePresetFileIsListedRecalledStarredAndDeleted)
{
    // Files copied in from elsewhere, under names this program would not save
    // under: each is listed under its own name, recalls its own values, keeps
    // its star through a reload (also where the name cannot be one line of
    // the favourites file, or looks like an escaped name) and can be deleted
    // with its star.
    TempDataFolder folder;
    const juce::String names[] = {
        "Pad: Warm",
        "q?",
        " lead",
        juce::String::repeatedString ("x", 70),
        "Line\r\nBreak",
        "Line\nBreak",
        "Tab\tName",
        "Trailing ",
        "Star*",
        "Quote\"",
        "a|b<c>d\\e",
        "100%",
        "a%0Ab",
        "a%",
        "Line",
        "Break",
        juce::String::fromUTF8 ("Ünïcødé ★"),
        juce::String::fromUTF8 ("No-break space\xc2\xa0"),
        juce::String::fromUTF8 ("Ideographic space\xe3\x80\x80"),
        "Spaces  inside",
        "x",
    };

    std::map<juce::String, float> levels;
    float level = 0.01f;

    for (const auto& name : names)
    {
        folder.writePreset (name + ".velmora",
                            "VelmoraPreset 1\r\nop1_level=" + juce::String (level) + "\r\n");
        levels[name] = level;
        level += 0.04f;
    }

    const auto indexOf = [] (const FmSynthAudioProcessor& p, const juce::String& name)
    {
        const auto& list = p.getUserPresets();

        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].name == name)
                return FmSynthAudioProcessor::kNumFactoryPresets + (int) i;

        return -1;
    };

    std::vector<juce::String> starred;

    {
        FmSynthAudioProcessor p;
        ASSERT_EQ (p.getUserPresets().size(), std::size (names));

        for (const auto& name : names)
        {
            const int index = indexOf (p, name);
            ASSERT_GE (index, 0) << "not listed: " << name;

            p.loadPreset (index);
            EXPECT_NEAR (p.getApvts().getRawParameterValue ("op1_level")->load(), levels[name],
                         1e-5)
                << "recalled: " << name;

            p.toggleFavorite (index);
            EXPECT_TRUE (p.isFavorite (index)) << "starred: " << name;
            starred.push_back (name);
        }
    }

    FmSynthAudioProcessor reloaded;
    std::vector<juce::String> starredAfterReload;

    for (int index : reloaded.getFavoriteIndices())
        starredAfterReload.push_back (
            reloaded.getUserPresets()[(size_t) (index - FmSynthAudioProcessor::kNumFactoryPresets)]
                .name);

    EXPECT_EQ (starredAfterReload, starred);

    for (const auto& name : names)
        EXPECT_TRUE (reloaded.isFavorite (indexOf (reloaded, name))) << "read back: " << name;

    // Saving a recalled preset under its name writes the name saving makes of
    // it, and leaves the original file and its star as they were.
    reloaded.loadPreset (indexOf (reloaded, "Pad: Warm"));
    ASSERT_TRUE (reloaded.saveUserPreset ("Pad: Warm"));
    EXPECT_EQ (reloaded.getCurrentPresetIndex(), indexOf (reloaded, "Pad_ Warm"));
    EXPECT_TRUE (reloaded.isFavorite (indexOf (reloaded, "Pad: Warm")));
    EXPECT_FALSE (reloaded.isFavorite (indexOf (reloaded, "Pad_ Warm")));

    for (const auto& name : names)
    {
        const int index = indexOf (reloaded, name);
        const auto file = reloaded.getUserPresets()[(size_t) (index - 128)].file;
        ASSERT_TRUE (reloaded.deleteUserPreset (index)) << "deleted: " << name;
        EXPECT_FALSE (file.exists()) << name;
        EXPECT_EQ (indexOf (reloaded, name), -1) << name;
    }

    EXPECT_TRUE (reloaded.getFavoriteIds().empty());
    EXPECT_EQ (FmSynthAudioProcessor::getFavoritesFile().loadFileAsString(), "")
        << "every star went with its preset";
    EXPECT_EQ (reloaded.getUserPresets().size(), 1u) << "only the preset saved above is left";
}

TEST (DataFolderFiles, FilesOfOneNameKeepStarsAndPlacesOfTheirOwn)
{
    // The folder lists extensions regardless of case, so "Pad.velmora" and
    // "Pad.VELMORA" are both "Pad". Each keeps a star of its own, a lone
    // "Solo.Velmora" keeps the id an earlier version gave it, names equal but
    // for case come in the same order whichever file was written first, and a
    // saved session comes back on its own file.
    const juce::String files[] = { "Pad.VELMORA",  "Pad.velmora", "Pad.Velmora",
                                   "Solo.Velmora", "pad.velmora", "Pad.velmora.VELMORA" };
    const std::vector<juce::String> expectedIds = {
        "userfile:Pad.VELMORA",
        "userfile:Pad.Velmora",
        "user:Pad",
        "user:pad",
        "user:Pad.velmora",
        "user:Solo",
    };

    for (const bool reversed : { false, true })
    {
        TempDataFolder folder;
        std::map<juce::String, float> levels;

        for (size_t n = 0; n < std::size (files); ++n)
        {
            const auto& file = files[reversed ? std::size (files) - 1 - n : n];
            const float level = 0.1f + 0.1f * (float) (&file - files);
            folder.writePreset (file,
                                "VelmoraPreset 1\r\nop1_level=" + juce::String (level) + "\r\n");
            levels[file] = level;
        }

        std::vector<juce::String> ids;
        {
            FmSynthAudioProcessor p;
            ASSERT_EQ (p.getUserPresets().size(), std::size (files));

            for (int i = 0; i < (int) std::size (files); ++i)
            {
                const int index = FmSynthAudioProcessor::kNumFactoryPresets + i;
                ids.push_back (p.getPresetLibrary().getFavoriteIdForIndex (index));
                p.loadPreset (index);
                EXPECT_NEAR (p.getApvts().getRawParameterValue ("op1_level")->load(),
                             levels[p.getUserPresets()[(size_t) i].file.getFileName()], 1e-5);
            }

            EXPECT_EQ (ids, expectedIds) << "reversed: " << reversed;
            p.toggleFavorite (FmSynthAudioProcessor::kNumFactoryPresets + 0);
            p.toggleFavorite (FmSynthAudioProcessor::kNumFactoryPresets + 2);
        }

        // Read back by another instance: the two starred files, and not the
        // others of their name.
        FmSynthAudioProcessor reloaded;
        EXPECT_EQ (reloaded.getFavoriteIndices(),
                   (std::vector<int> { FmSynthAudioProcessor::kNumFactoryPresets + 0,
                                       FmSynthAudioProcessor::kNumFactoryPresets + 2 }))
            << "reversed: " << reversed;
        EXPECT_EQ (reloaded.getUserPresets()[0].file.getFileName(), "Pad.VELMORA");
        EXPECT_EQ (reloaded.getUserPresets()[2].file.getFileName(), "Pad.velmora");

        // A session saved on one of them comes back on that one.
        reloaded.loadPreset (FmSynthAudioProcessor::kNumFactoryPresets + 2);
        const auto state = savedStateOf (reloaded);
        FmSynthAudioProcessor restored;
        restored.setStateInformation (state.getData(), (int) state.getSize());
        EXPECT_EQ (restored.getCurrentPresetIndex(), FmSynthAudioProcessor::kNumFactoryPresets + 2);
        EXPECT_FALSE (restored.isCurrentPresetModified());
    }
}

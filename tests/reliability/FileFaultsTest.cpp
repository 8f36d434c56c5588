// Faults of the data folder, provoked with real files: folders where files
// belong and the other way round, files that cannot be read, huge files,
// garbage, names that try to leave the folder, a read-only folder and a full
// disk. Nothing may crash, nothing may be written outside the data folder and
// no existing preset or favourites file may be lost or truncated.
#include "reliability/AssertionCatcher.h"
#include "reliability/InputChecks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <future>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const char* const kValidPreset = "VelmoraPreset 1\r\nalgorithm=3\r\nop1_level=0.25\r\n";

// A data folder inside a private root folder, so that a test can check that
// nothing appeared beside it.
class ContainedDataFolder
{
public:
    ContainedDataFolder()
        : root (juce::File::createTempFile ("velmora-faults"))
        , data (root.getChildFile ("data"))
    {
        data.createDirectory();
        FmSynthAudioProcessor::setVelmoraDataFolderOverride (data);
    }

    ~ContainedDataFolder()
    {
        FmSynthAudioProcessor::setVelmoraDataFolderOverride (juce::File());
        // A test may have left folders read-only; make everything removable.
        for (const auto& f : root.findChildFiles (juce::File::findFilesAndDirectories, true))
            f.setReadOnly (false);
        root.setReadOnly (false);
        root.deleteRecursively();
    }

    juce::File presets() const { return data.getChildFile ("User Presets"); }
    juce::File favourites() const { return data.getChildFile ("favorites.txt"); }

    juce::File writePreset (const juce::String& name, const juce::String& text) const
    {
        presets().createDirectory();
        const auto f = presets().getChildFile (name);
        f.replaceWithText (text);
        return f;
    }

    // Every entry below the root that is not inside the data folder.
    juce::StringArray entriesOutsideData() const
    {
        juce::StringArray outside;

        for (const auto& f : root.findChildFiles (juce::File::findFilesAndDirectories, true))
            if (f != data && !f.isAChildOf (data))
                outside.add (f.getRelativePathFrom (root));

        return outside;
    }

    const juce::File root;
    const juce::File data;
};

// The bytes of a string literal, embedded NULs included.
template <size_t n>
juce::MemoryBlock bytesOf (const char (&text)[n])
{
    return juce::MemoryBlock (text, n - 1);
}

juce::MemoryBlock randomBytes (int size, juce::int64 seed)
{
    juce::MemoryBlock block ((size_t) size);
    juce::Random rng (seed);
    rng.fillBitsRandomly (block.getData(), block.getSize());
    return block;
}

// Peak resident memory of the process, in bytes.
long long peakResidentBytes()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    return (long long) usage.ru_maxrss * 1024;
}

double secondsSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

// A processor prepared to play, for tests that bring their own data folder.
std::unique_ptr<FmSynthAudioProcessor> makeProcessor()
{
    return reliability::makePreparedProcessor();
}

void setPlain (FmSynthAudioProcessor& p, const juce::String& id, float value)
{
    auto* param = p.getApvts().getParameter (id);
    param->setValueNotifyingHost (param->convertTo0to1 (value));
}

float plain (FmSynthAudioProcessor& p, const juce::String& id)
{
    return p.getApvts().getRawParameterValue (id)->load();
}

// Lowers the largest file size this process may write, as a full disk would
// cut a write short; root is not exempt. Writing past the limit fails with
// EFBIG instead of raising SIGXFSZ while the object exists.
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit (rlim_t bytes)
    {
        getrlimit (RLIMIT_FSIZE, &saved);
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        limited.rlim_cur = bytes;
        active = setrlimit (RLIMIT_FSIZE, &limited) == 0;
    }

    ~ScopedFileSizeLimit()
    {
        setrlimit (RLIMIT_FSIZE, &saved);
        std::signal (SIGXFSZ, previousHandler);
    }

    bool isActive() const { return active; }

private:
    rlimit saved {};
    void (*previousHandler) (int) = nullptr;
    bool active = false;
};
} // namespace

TEST (FileFaults, PresetFolderThatIsAFile)
{
    ContainedDataFolder folder;
    reliability::ScopedAssertionCatcher assertions;
    ASSERT_TRUE (folder.presets().replaceWithText ("not a folder"));

    auto processor = makeProcessor();
    auto& p = *processor;
    EXPECT_TRUE (p.getUserPresets().empty());

    p.loadPreset (3);
    setPlain (p, "op1_level", 0.01f);
    EXPECT_FALSE (p.saveUserPreset ("X"));
    EXPECT_EQ (p.getCurrentPresetIndex(), 3);
    EXPECT_TRUE (p.isCurrentPresetModified());
    EXPECT_EQ (folder.presets().loadFileAsString(), "not a folder");

    // The favourites live beside the preset folder and still work.
    p.toggleFavorite (3);
    EXPECT_EQ (folder.favourites().loadFileAsString(), "factory:3\r\n");
    EXPECT_EQ (reliability::findInconsistency (p), "");
    EXPECT_EQ (assertions.count(), 0);
}

TEST (FileFaults, DataFolderUnderARegularFile)
{
    ContainedDataFolder outer;
    reliability::ScopedAssertionCatcher assertions;
    const auto plain = outer.root.getChildFile ("plain");
    ASSERT_TRUE (plain.replaceWithText ("precious"));
    FmSynthAudioProcessor::setVelmoraDataFolderOverride (plain.getChildFile ("data"));

    FmSynthAudioProcessor p;
    EXPECT_TRUE (p.getUserPresets().empty());
    EXPECT_TRUE (p.getFavoriteIds().empty());
    EXPECT_FALSE (p.saveUserPreset ("X"));
    EXPECT_EQ (p.getCurrentPresetIndex(), -1);

    // A star that cannot be written is not given: memory keeps agreeing with
    // the (missing) file.
    p.toggleFavorite (7);
    p.toggleFavorite (40);
    EXPECT_TRUE (p.getFavoriteIndices().empty());
    EXPECT_TRUE (p.getFavoriteIds().empty());

    EXPECT_EQ (plain.loadFileAsString(), "precious");
    EXPECT_EQ (assertions.count(), 0) << "a failed write is not a programming error";
}

TEST (FileFaults, EntriesThatAreNoPresetFilesAreSkipped)
{
    ContainedDataFolder folder;
    folder.writePreset ("Good.velmora", kValidPreset);
    const auto presets = folder.presets();

    // A folder with the extension, holding a valid preset of its own.
    ASSERT_TRUE (presets.getChildFile ("Dir.velmora").createDirectory());
    ASSERT_TRUE (presets.getChildFile ("Dir.velmora/Inner.velmora").replaceWithText (kValidPreset));
    // Links that lead nowhere or to themselves.
    ASSERT_EQ (symlink ("missing-target.velmora",
                        presets.getChildFile ("Dangling.velmora").getFullPathName().toRawUTF8()),
               0);
    ASSERT_EQ (symlink ("Loop.velmora",
                        presets.getChildFile ("Loop.velmora").getFullPathName().toRawUTF8()),
               0);

    FmSynthAudioProcessor p;
    ASSERT_EQ (p.getUserPresets().size(), 1u);
    EXPECT_EQ (p.getUserPresets()[0].name, "Good");
    EXPECT_EQ (reliability::findInconsistency (p), "");
}

TEST (FileFaults, SpecialFilesAreNeverRead)
{
    // A FIFO blocks a reader until someone writes; a link to /dev/zero never
    // ends. Listing the presets must neither hang nor exhaust memory.
    ContainedDataFolder folder;
    folder.writePreset ("Good.velmora", kValidPreset);
    const auto fifo = folder.presets().getChildFile ("Fifo.velmora");
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_EQ (
        symlink ("/dev/zero",
                 folder.presets().getChildFile ("Zero.velmora").getFullPathName().toRawUTF8()),
        0);
    ASSERT_EQ (symlink ("/dev/zero", folder.favourites().getFullPathName().toRawUTF8()), 0);

    auto listing = std::async (std::launch::async,
                               []
                               {
                                   FmSynthAudioProcessor p;
                                   return std::make_pair (p.getUserPresets().size(),
                                                          p.getFavoriteIds().size());
                               });

    if (listing.wait_for (std::chrono::seconds (20)) != std::future_status::ready)
    {
        // Release a reader blocked on the FIFO so the test can end.
        const int fd = open (fifo.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            close (fd);
        listing.wait();
        FAIL() << "listing the presets hung on a special file";
    }

    const auto [presets, favourites] = listing.get();
    EXPECT_EQ (presets, 1u);
    EXPECT_EQ (favourites, 0u);
}

TEST (FileFaults, UnreadablePresetFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads files without read permission; the root-proof cases are "
                        "EntriesThatAreNoPresetFilesAreSkipped and SpecialFilesAreNeverRead";

    ContainedDataFolder folder;
    folder.writePreset ("Good.velmora", kValidPreset);
    const auto locked = folder.writePreset ("Locked.velmora", kValidPreset);
    ASSERT_EQ (chmod (locked.getFullPathName().toRawUTF8(), 0), 0);

    FmSynthAudioProcessor p;
    chmod (locked.getFullPathName().toRawUTF8(), 0644);
    ASSERT_EQ (p.getUserPresets().size(), 1u);
    EXPECT_EQ (p.getUserPresets()[0].name, "Good");
}

TEST (FileFaults, HugeFilesAreNotReadWhole)
{
    // A preset file is about 1.5 KB. Files of 50 MB in the preset folder and as
    // the favourites file must cost neither seconds nor their size in memory.
    // They are written in small pieces, so that making them does not raise
    // the process's peak memory.
    constexpr juce::int64 kHugeBytes = 50 * 1024 * 1024;
    const struct
    {
        const char* what;
        const char* header;
        std::function<juce::MemoryBlock()> piece;
    } cases[] = {
        { "assignments", "VelmoraPreset 1\r\n",
          []
          {
              juce::MemoryOutputStream out;
              for (int i = 0; i < 2048; ++i)
                  out << "op1_level=0.5\r\nuser:n" << i << "\r\n";
              return out.getMemoryBlock();
          } },
        { "binary garbage", "", [] { return randomBytes (65536, 5); } },
    };

    for (const auto& c : cases)
    {
        ContainedDataFolder folder;
        folder.writePreset ("Good.velmora", kValidPreset);
        const auto piece = c.piece();

        for (const auto& target :
             { folder.presets().getChildFile ("Huge.velmora"), folder.favourites() })
        {
            juce::FileOutputStream out (target);
            ASSERT_TRUE (out.openedOk());
            out << c.header;
            while (out.getPosition() < kHugeBytes)
                out.write (piece.getData(), piece.getSize());
        }

        const auto peakBefore = peakResidentBytes();
        const auto start = std::chrono::steady_clock::now();
        FmSynthAudioProcessor p;
        const double seconds = secondsSince (start);

        EXPECT_LT (seconds, 1.0) << c.what;
        EXPECT_LT (peakResidentBytes() - peakBefore, 16ll * 1024 * 1024) << c.what;
        ASSERT_EQ (p.getUserPresets().size(), 1u) << c.what;
        EXPECT_EQ (p.getUserPresets()[0].name, "Good");
        EXPECT_TRUE (p.getFavoriteIds().empty()) << c.what;

        // The huge favourites file is the user's and is never replaced by
        // what the program knows of it; a star that cannot be written is not given.
        const auto sizeBefore = folder.favourites().getSize();
        p.toggleFavorite (2);
        EXPECT_FALSE (p.isFavorite (2)) << c.what;
        EXPECT_EQ (folder.favourites().getSize(), sizeBefore) << c.what;
        EXPECT_FALSE (p.getFavoritesFileProblem().isEmpty()) << c.what;
    }
}

TEST (FileFaults, LargeButPlausibleFilesStillWork)
{
    // Hand-edited files far larger than the program writes, but below the
    // reading limit: a preset with thousands of comment lines, and a
    // favourites file of 40000 different ids (read in well under a second:
    // duplicates are found without comparing every pair).
    ContainedDataFolder folder;
    juce::MemoryOutputStream preset;
    preset << "VelmoraPreset 1\r\n";
    for (int i = 0; i < 8000; ++i)
        preset << "# a comment line of some length, number " << i << "\r\n";
    preset << "op1_level=0.25\r\nfilter_cutoff=1234\r\n";
    ASSERT_GT (preset.getDataSize(), 300000u);
    folder.writePreset ("Commented.velmora", preset.toString());

    juce::MemoryOutputStream favourites;
    for (int i = 0; i < 40000; ++i)
        favourites << "user:missing " << i << "\r\n";
    favourites << "factory:9\r\n";
    ASSERT_TRUE (folder.favourites().replaceWithText (favourites.toString()));

    const auto start = std::chrono::steady_clock::now();
    auto processor = makeProcessor();
    auto& p = *processor;
    EXPECT_LT (secondsSince (start), 2.0);

    ASSERT_EQ (p.getUserPresets().size(), 1u);
    p.loadPreset (128);
    EXPECT_FLOAT_EQ (plain (p, "op1_level"), 0.25f);
    EXPECT_FLOAT_EQ (plain (p, "filter_cutoff"), 1234.0f);
    EXPECT_EQ (p.getFavoriteIds().size(), 40001u);
    EXPECT_EQ (p.getFavoriteIndices(), (std::vector<int> { 9 }));

    p.saveFavorites();
    EXPECT_LT (secondsSince (start), 4.0);
    EXPECT_EQ (folder.favourites().loadFileAsString(), "factory:9\r\n");
}

TEST (FileFaults, BinaryGarbage)
{
    const struct
    {
        const char* what;
        juce::MemoryBlock bytes;
    } cases[] = {
        { "random bytes", randomBytes (4096, 1) },
        { "header, then random bytes",
          []
          {
              auto b = bytesOf ("VelmoraPreset 1\n");
              b.append (randomBytes (4096, 2).getData(), 4096);
              return b;
          }() },
        { "NUL bytes inside lines", bytesOf ("VelmoraPreset 1\nop1_level=0.5\0\nfactory:5\0x\n") },
        { "broken UTF-8",
          bytesOf ("VelmoraPreset 1\nop1_\xff\xfe=0.5\n\xc3(=1\nuser:\xe2\x28\xa1\n") },
        { "UTF-16 with byte-order mark", bytesOf ("\xff\xfeV\0e\0l\0\n\0") },
        { "only line ends", bytesOf ("\r\r\n\n\r") },
    };

    ContainedDataFolder folder;

    for (const auto& c : cases)
    {
        EXPECT_EQ (
            reliability::checkUserPresetFile (folder.data, c.bytes.getData(), c.bytes.getSize()),
            "")
            << c.what;
        EXPECT_EQ (
            reliability::checkFavoritesFile (folder.data, c.bytes.getData(), c.bytes.getSize()), "")
            << c.what;
    }
}

TEST (FileFaults, NamesThatTryToLeaveTheFolder)
{
    ContainedDataFolder folder;
    reliability::ScopedAssertionCatcher assertions;
    const juce::String names[] = {
        "../x",
        "../../x",
        "..",
        ".",
        "a/../../b",
        "..\\..\\x",
        "/tmp/velmora-escape",
        folder.root.getFullPathName() + "/escaped",
        "~/x",
        "ctrl\x01\x1f\x7f",
        "line\r\nbreak",
        juce::String::fromUTF8 ("nul\0after", 9),
        juce::String::charToString (0x202e) + "evil", // right-to-left override
        "  ../  ",
        "x.velmora/..",
    };

    auto processor = makeProcessor();
    auto& p = *processor;

    for (const auto& name : names)
    {
        ASSERT_TRUE (p.saveUserPreset (name)) << name;
        const auto written = p.getUserPresets()[(size_t) (p.getCurrentPresetIndex() - 128)].file;
        EXPECT_EQ (written.getParentDirectory(), folder.presets()) << name;
        EXPECT_EQ (written, FmSynthAudioProcessor::getUserPresetFileForName (name)) << name;
        EXPECT_TRUE (written.existsAsFile()) << name;
    }

    EXPECT_EQ (folder.entriesOutsideData(), juce::StringArray())
        << "written beside the data folder";
    EXPECT_FALSE (juce::File ("/tmp/velmora-escape.velmora").exists());
    EXPECT_EQ (folder.presets().findChildFiles (juce::File::findDirectories, true).size(), 0);
    EXPECT_EQ (reliability::findInconsistency (p), "");
    EXPECT_EQ (assertions.count(), 0);
}

TEST (FileFaults, NameLongerThanTheFileSystemAllowsFailsCleanly)
{
    // 64 characters of four UTF-8 bytes each make a 264-byte file name; Linux
    // allows 255. The save fails and changes nothing.
    ContainedDataFolder folder;
    reliability::ScopedAssertionCatcher assertions;
    auto processor = makeProcessor();
    auto& p = *processor;
    ASSERT_TRUE (p.saveUserPreset ("Short"));

    const auto longName = juce::String::repeatedString (
        juce::String (juce::CharPointer_UTF8 ("\xf0\x9f\x8e\xb9")), 64);
    ASSERT_EQ (FmSynthAudioProcessor::sanitiseUserPresetName (longName), longName);

    setPlain (p, "op1_level", 0.01f);
    EXPECT_FALSE (p.saveUserPreset (longName));
    EXPECT_EQ (p.getCurrentPresetIndex(), 128);
    EXPECT_TRUE (p.isCurrentPresetModified());
    EXPECT_EQ (folder.presets()
                   .findChildFiles (juce::File::findFilesAndDirectories, true, "*",
                                    juce::File::FollowSymlinks::no)
                   .size(),
               1);
    EXPECT_EQ (assertions.count(), 0);
}

TEST (FileFaults, ReadOnlyDataFolder)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders; the root-proof case is "
                        "AFullDiskKeepsTheOldFiles";

    ContainedDataFolder folder;
    reliability::ScopedAssertionCatcher assertions;
    auto processor = makeProcessor();
    auto& p = *processor;
    ASSERT_TRUE (p.saveUserPreset ("Old"));
    p.toggleFavorite (3);
    const auto oldPreset = folder.presets().getChildFile ("Old.velmora").loadFileAsString();
    const auto oldFavourites = folder.favourites().loadFileAsString();

    folder.presets().setReadOnly (true);
    folder.data.setReadOnly (true);
    setPlain (p, "op1_level", 0.01f);
    EXPECT_FALSE (p.saveUserPreset ("Old"));
    EXPECT_FALSE (p.saveUserPreset ("New"));
    p.toggleFavorite (4);
    folder.data.setReadOnly (false);
    folder.presets().setReadOnly (false);

    EXPECT_EQ (folder.presets().getChildFile ("Old.velmora").loadFileAsString(), oldPreset);
    EXPECT_FALSE (folder.presets().getChildFile ("New.velmora").exists());
    EXPECT_EQ (folder.favourites().loadFileAsString(), oldFavourites);
    EXPECT_EQ (p.getFavoriteIndices(), (std::vector<int> { 3 })) << "memory agrees with the file";
    EXPECT_EQ (assertions.count(), 0);
}

TEST (FileFaults, AFullDiskKeepsTheOldFiles)
{
    // A write cut short (here by a file-size limit, which binds root too) must
    // not replace the old preset or favourites file with a truncated one.
    ContainedDataFolder folder;
    reliability::ScopedAssertionCatcher assertions;
    auto processor = makeProcessor();
    auto& p = *processor;
    ASSERT_TRUE (p.saveUserPreset ("Old"));
    p.toggleFavorite (3);
    p.toggleFavorite (12);
    const auto presetFile = folder.presets().getChildFile ("Old.velmora");
    const auto oldPreset = presetFile.loadFileAsString();
    const auto oldFavourites = folder.favourites().loadFileAsString();
    ASSERT_EQ (oldFavourites, "factory:3\r\nfactory:12\r\n");

    p.loadPreset (128);
    setPlain (p, "op1_level", 0.01f);
    bool saved = true;
    {
        ScopedFileSizeLimit limit (16);
        ASSERT_TRUE (limit.isActive());
        saved = p.saveUserPreset ("Old");
        p.toggleFavorite (40);
    }

    EXPECT_FALSE (saved);
    EXPECT_EQ (presetFile.loadFileAsString(), oldPreset);
    EXPECT_EQ (folder.favourites().loadFileAsString(), oldFavourites);
    EXPECT_EQ (p.getCurrentPresetIndex(), 128);
    EXPECT_TRUE (p.isCurrentPresetModified());
    EXPECT_EQ (p.getFavoriteIndices(), (std::vector<int> { 3, 12 }))
        << "memory agrees with the file";
    EXPECT_EQ (folder.presets().findChildFiles (juce::File::findFiles, false, "*").size(), 1)
        << "no temporary file is left behind";
    EXPECT_EQ (assertions.count(), 0);
}

TEST (FileFaults, FavouritesFileThatIsADirectory)
{
    const struct
    {
        const char* what;
        bool withContent;
    } cases[] = { { "empty directory", false }, { "directory with a file", true } };

    for (const auto& c : cases)
    {
        ContainedDataFolder folder;
        reliability::ScopedAssertionCatcher assertions;
        ASSERT_TRUE (folder.favourites().createDirectory());
        if (c.withContent)
        {
            ASSERT_TRUE (folder.favourites().getChildFile ("keep.txt").replaceWithText ("keep"));
        }

        FmSynthAudioProcessor p;
        EXPECT_TRUE (p.getFavoriteIds().empty()) << c.what;

        // A favourites file that is there but cannot be read is kept as it is,
        // and a star that cannot be written is not given.
        p.toggleFavorite (5);
        EXPECT_FALSE (p.isFavorite (5)) << c.what << ": not given";
        EXPECT_TRUE (folder.favourites().isDirectory()) << c.what;
        if (c.withContent)
        {
            EXPECT_EQ (folder.favourites().getChildFile ("keep.txt").loadFileAsString(), "keep");
        }
        EXPECT_EQ (folder.data.findChildFiles (juce::File::findFiles, false, "*").size(), 0)
            << c.what << ": no temporary file is left behind";
        EXPECT_EQ (assertions.count(), 0) << c.what;
    }
}

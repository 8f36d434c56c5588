// The standalone's settings file, in process: what a start does with every
// kind of file it may find (and its backup), that a save rotates the backup
// and never replaces a good file by a bad or partial one, and that moved-aside
// files do not pile up.
#include "standalone/StandaloneSettings.h"

#include <gtest/gtest.h>

#include <string>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace
{
// These tests put files of chosen content, good, broken or of the wrong kind, into a throwaway
// folder and check what StandaloneSettings and SettingsFileWriter make of them on disk. Each test
// makes its own folder, which is deleted when the test ends, so no state passes between tests. A
// marker value in the settings text tells one generation of the file from another. The first test
// goes through a whole start and save; the others drive the writer directly, and the last one
// makes its writes fail.
struct TempFolder
{
    juce::File folder = juce::File::createTempFile ("velmora-settings");
    TempFolder() { folder.createDirectory(); }
    ~TempFolder() { folder.deleteRecursively(); }
};

juce::PropertiesFile::Options options()
{
    juce::PropertiesFile::Options o;
    o.applicationName = "Velmora Synth";
    o.filenameSuffix = ".settings";
    return o;
}

// Builds a settings document with a single value. The tests compare whole files with this text, so
// the same marker must always give the same bytes.
juce::String settingsText (const juce::String& marker)
{
    juce::XmlElement doc ("PROPERTIES");
    auto* e = doc.createNewChildElement ("VALUE");
    e->setAttribute ("name", "marker");
    e->setAttribute ("val", marker);
    return doc.toString();
}

// A file's bytes (a string, which compares empty contents safely).
std::string bytesOf (const juce::File& f)
{
    juce::MemoryBlock m;
    f.loadFileAsData (m);
    return m.isEmpty() ? std::string()
                       : std::string (static_cast<const char*> (m.getData()), m.getSize());
}
} // namespace

TEST (StandaloneSettings, AStartReadsWhatParsesAndKeepsWhatDoesNot)
{
    enum class Content
    {
        good,
        cutShort,
        empty,
        randomBytes,
        missing,
        fifo,
        folder
    };

    // One row per start. For example, "cut short, good backup" expects the marker "old", one file
    // moved aside, a report and a working save.
    struct Case
    {
        const char* what;
        Content target;
        const char* backup;         // marker of a good backup; "" none; "!" a broken one
        const char* expectedMarker; // "" defaults
        // writable is false just for the FIFO and the folder: they are reported but stay where
        // they are, and a save must fail.
        bool movedAside, reported, writable;
    };

    const Case cases[] = {
        { "a good file", Content::good, "old", "current", false, false, true },
        { "cut short, good backup", Content::cutShort, "old", "old", true, true, true },
        { "empty, good backup", Content::empty, "old", "old", true, true, true },
        { "random bytes, good backup", Content::randomBytes, "old", "old", true, true, true },
        { "cut short, no backup", Content::cutShort, "", "", true, true, true },
        { "random bytes, broken backup", Content::randomBytes, "!", "", true, true, true },
        { "no file (first start)", Content::missing, "old", "", false, false, true },
        { "a FIFO", Content::fifo, "old", "", false, true, false },
        { "a folder", Content::folder, "old", "", false, true, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TempFolder temp;
        const auto file = temp.folder.getChildFile ("Velmora Synth.settings");
        const auto good = settingsText ("current");
        std::string original;

        switch (c.target)
        {
            case Content::good:
                original.assign (good.toRawUTF8(), good.getNumBytesAsUTF8());
                break;
            case Content::cutShort:
                // Half the text ends before the root element is closed, so it cannot parse.
                original.assign (good.toRawUTF8(), good.getNumBytesAsUTF8() / 2);
                break;
            case Content::empty:
                break;
            case Content::randomBytes:
            {
                // The fixed seed gives the same 3000 bytes on every run, so a failure can be
                // repeated.
                juce::Random rng (3);
                for (int i = 0; i < 3000; ++i)
                {
                    original.push_back ((char) rng.nextInt (256));
                }
                break;
            }
            case Content::missing:
                break;
            case Content::fifo:
                ASSERT_EQ (::mkfifo (file.getFullPathName().toRawUTF8(), 0644), 0);
                break;
            case Content::folder:
                ASSERT_TRUE (file.createDirectory());
                break;
        }

        // A missing file must stay missing, and the FIFO and the folder already occupy the path.
        // An empty file still has to be created, hence the stream is opened even when there is
        // nothing to write.
        if (c.target != Content::missing && c.target != Content::fifo &&
            c.target != Content::folder)
        {
            // (replaceWithData would delete the file for no bytes.)
            juce::FileOutputStream out (file);
            // The stream is closed at the end of this block, which flushes its buffer before the
            // settings are read.
            ASSERT_TRUE (out.openedOk());
            if (!original.empty())
                out.write (original.data(), original.size());
        }

        const auto backup = file.getSiblingFile (file.getFileName() + ".backup");
        // The broken backup stops in the middle of an attribute, so neither it nor the random main
        // file can be used and the start falls back to defaults.
        if (juce::String (c.backup) == "!")
            backup.replaceWithText ("<PROPERTIES><VALUE name=");
        else if (juce::String (c.backup).isNotEmpty())
            backup.replaceWithText (settingsText (c.backup));

        // The constructor does all the work of a start: the marker, the report and the files
        // checked below are its results, before any save.
        StandaloneSettings settings (file, options());
        EXPECT_EQ (settings.getProperties().getValue ("marker"), c.expectedMarker);
        EXPECT_EQ (settings.getStartReport().isNotEmpty(), c.reported) << settings.getStartReport();

        // This is a second writer on the same path, so what it finds cannot depend on the object
        // that did the moving.
        SettingsFileWriter writer (file);
        const auto aside = writer.findMovedAside();
        // A wrong count ends the whole test, later rows included, because aside[0] is read next.
        ASSERT_EQ (aside.size(), c.movedAside ? 1 : 0);
        if (c.movedAside)
        {
            EXPECT_EQ (bytesOf (aside[0]), original) << "kept aside byte for byte";
            EXPECT_TRUE (settings.getStartReport().contains (aside[0].getFullPathName()));
        }

        // A restored backup is back in place at once.
        if (c.movedAside && juce::String (c.expectedMarker).isNotEmpty())
        {
            EXPECT_EQ (file.loadFileAsString(), settingsText (c.expectedMarker));
        }

        settings.getProperties().setValue ("marker", "edited");
        // save() returns an empty string on success and a message otherwise.
        EXPECT_EQ (settings.save().isEmpty(), c.writable);

        if (c.writable)
        {
            EXPECT_EQ (file.loadFileAsString(),
                       StandaloneSettings::toText (settings.getProperties()));
        }
        else
        {
            // The path is still a FIFO or a folder, so its kind is checked rather than its
            // content.
            EXPECT_EQ (SettingsFileWriter::kindOf (file), SettingsFileWriter::Kind::other);
            EXPECT_EQ (backup.loadFileAsString(), settingsText (c.backup)) << "backup untouched";
        }
    }
}

TEST (StandaloneSettings, EachGoodSaveKeepsThePreviousFileAsTheBackup)
{
    TempFolder temp;
    const auto file = temp.folder.getChildFile ("s.settings");
    SettingsFileWriter writer (file);

    // After "one" there is no earlier file to keep; "two" turns "one" into the backup, and "three"
    // replaces that backup by "two".
    for (const char* marker : { "one", "two", "three" })
        ASSERT_EQ (writer.write (settingsText (marker)), "");

    EXPECT_EQ (file.loadFileAsString(), settingsText ("three"));
    EXPECT_EQ (writer.getBackup().loadFileAsString(), settingsText ("two"));
    // The two are the settings file and its backup. Hidden files are counted too, so a leftover
    // whose name starts with a dot would show.
    EXPECT_EQ (temp.folder.getNumberOfChildFiles (juce::File::findFiles, "*"), 2)
        << "no temporary file is left behind";

    // A file that stopped parsing is moved aside, not replaced, and not made the backup.
    file.replaceWithText ("<PROPERTIES");
    // The broken text has overwritten "three", so "two" in the backup is the last good older state
    // and must survive this write.
    ASSERT_EQ (writer.write (settingsText ("four")), "");
    EXPECT_EQ (writer.getBackup().loadFileAsString(), settingsText ("two"));
    ASSERT_EQ (writer.findMovedAside().size(), 1);
    EXPECT_EQ (writer.findMovedAside()[0].loadFileAsString(), "<PROPERTIES");
}

TEST (StandaloneSettings, OnlyTheNewestThreeMovedAsideFilesAreKept)
{
    TempFolder temp;
    const auto file = temp.folder.getChildFile ("s.settings");
    SettingsFileWriter writer (file);

    // Each move takes the file away, so every round creates a new one. The rounds follow without a
    // pause, so names and order must hold for moves made in quick succession.
    for (int i = 0; i < 5; ++i)
    {
        file.replaceWithText ("broken " + juce::String (i));
        ASSERT_TRUE (writer.moveAside().exists()) << i;
    }

    const auto kept = writer.findMovedAside();
    ASSERT_EQ (kept.size(), SettingsFileWriter::kMovedAsideKept);
    // The list runs from oldest to newest: of "broken 0" to "broken 4", the entries 0, 1 and 2 are
    // "broken 2", "broken 3" and "broken 4". The offset 2 is five rounds less three kept.
    for (int i = 0; i < kept.size(); ++i)
        EXPECT_EQ (kept[i].loadFileAsString(), "broken " + juce::String (i + 2));
}

// A write that cannot be completed leaves the good file exactly as it was:
// the disk full (a tiny file system, as root), or the temporary file's name
// taken by a folder that cannot be removed.
TEST (StandaloneSettings, AFailedWriteKeepsTheOldFile)
{
    TempFolder temp;
    // With 6000 characters the text is well above the 2048 bytes left free further down.
    const auto good = settingsText (juce::String::repeatedString ("x", 6000));

    {
        const auto file = temp.folder.getChildFile ("blocked.settings");
        SettingsFileWriter writer (file);
        ASSERT_EQ (writer.write (good), "");
        // This must be the very name the writer gives its temporary file, process id included. If
        // that naming changes, nothing is blocked and the write below succeeds.
        const auto blocker =
            file.getSiblingFile ("." + file.getFileName() + ".new-" + juce::String (::getpid()));
        // The file inside keeps the folder from being removed by a plain, non-recursive delete.
        ASSERT_TRUE (blocker.getChildFile ("inside").create().wasOk());
        EXPECT_NE (writer.write (settingsText ("new")), "");
        EXPECT_EQ (file.loadFileAsString(), good);
        blocker.deleteRecursively();
    }

    const auto mountPoint = temp.folder.getChildFile ("tiny");
    ASSERT_TRUE (mountPoint.createDirectory());
    // Without the right to mount, the test is reported as skipped, but the blocked-name half above
    // has already run.
    if (::mount ("tmpfs", mountPoint.getFullPathName().toRawUTF8(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small file system here (needs root): "
                     << std::strerror (errno);

    // Declared after temp, so it is destroyed first: the file system is detached before the folder
    // holding its mount point is deleted. MNT_DETACH works even if something there is still open.
    struct Unmount
    {
        juce::File point;
        ~Unmount() { ::umount2 (point.getFullPathName().toRawUTF8(), MNT_DETACH); }
    } unmount { mountPoint };

    const auto file = mountPoint.getChildFile ("full.settings");
    SettingsFileWriter writer (file);
    ASSERT_EQ (writer.write (good), "");
    const auto before = bytesOf (file);

    // Fill the file system to 2 kB free, less than the new text needs.
    struct statvfs fs;
    ASSERT_EQ (::statvfs (mountPoint.getFullPathName().toRawUTF8(), &fs), 0);
    const auto freeBytes = (juce::int64) fs.f_bavail * (juce::int64) fs.f_frsize;
    // With 40960 bytes free the filler takes 38912. jmax keeps the size from going below zero,
    // which would become a huge size_t. As tmpfs hands out whole pages, even less than 2048 bytes
    // may remain.
    juce::MemoryBlock filler ((size_t) juce::jmax ((juce::int64) 0, freeBytes - 2048), true);
    {
        // The inner block closes the stream, so the filler occupies its space before the next
        // write starts.
        juce::FileOutputStream out (mountPoint.getChildFile ("filler"));
        out.write (filler.getData(), filler.getSize());
    }

    const auto fault = writer.write (settingsText (juce::String::repeatedString ("y", 6000)));
    EXPECT_NE (fault, "");
    EXPECT_EQ (bytesOf (file), before) << "the good file is intact";
    // Only one write has succeeded here, so there is no backup yet, and a partly written temporary
    // file would make the count three.
    EXPECT_EQ (mountPoint.getNumberOfChildFiles (juce::File::findFiles, "*"), 2)
        << "only the settings file and the filler remain";
}

// The built standalone against settings files that fail it: a nearly full
// disk when it saves, a settings file that does not parse when it starts,
// and a settings path that is a pipe.
#include "plugin/PluginProcessor.h"
#include "standalone/SettingsFileWriter.h"
#include "standalone/StandaloneProcess.h"
#include "support/SavedState.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <string>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

using namespace standalone_process;

namespace
{
const char* const kMessageTitle = "^Velmora Synth settings$";

// A file's bytes (a string, which compares empty contents safely).
std::string bytesOf (const juce::File& f)
{
    juce::MemoryBlock m;
    f.loadFileAsData (m);
    return m.isEmpty() ? std::string()
                       : std::string (static_cast<const char*> (m.getData()), m.getSize());
}

// A settings file as the standalone writes it, holding a plug-in state with
// the given preset current.
juce::String settingsWithPreset (int preset)
{
    TempDataFolder data;
    FmSynthAudioProcessor processor;
    processor.loadPreset (preset);
    const auto state = savedStateOf (processor);

    juce::XmlElement doc ("PROPERTIES");
    auto* e = doc.createNewChildElement ("VALUE");
    e->setAttribute ("name", "filterState");
    e->setAttribute ("val", state.toBase64Encoding());
    return doc.toString();
}

// A temporary home folder; with tinyConfig its ".config" is a 256 kB file system.
struct Home
{
    juce::File folder = juce::File::createTempFile ("velmora-settings-home");
    juce::File config = folder.getChildFile (".config");
    juce::File settings = config.getChildFile ("Velmora Synth.settings");
    bool mounted = false;

    Home() { config.createDirectory(); }
    ~Home()
    {
        if (mounted)
            ::umount2 (config.getFullPathName().toRawUTF8(), MNT_DETACH);
        folder.deleteRecursively();
    }

    juce::String mountTiny()
    {
        if (::mount ("tmpfs", config.getFullPathName().toRawUTF8(), "tmpfs", 0, "size=256k") != 0)
            return std::strerror (errno);
        mounted = true;
        return {};
    }
};

// Why the standalone cannot be run here, or "".
juce::String missingTools()
{
    if (!XvfbServer::isInstalled() || !XvfbServer::findProgram ("xdotool").existsAsFile())
        return "Xvfb or xdotool is not installed (tools/install-deps.sh installs them)";
    if (!findStandalone().existsAsFile())
        return "the standalone is not built (target VelmoraSynth_Standalone)";
    return {};
}
} // namespace

// A change made with 4 kB free on the settings' file system, then a quit: the
// previous good file is intact, byte for byte, or the new one is complete.
TEST (StandaloneSettingsFaults, ANearlyFullDiskKeepsTheGoodFile)
{
    if (const auto missing = missingTools(); missing.isNotEmpty())
        GTEST_SKIP() << missing;
    Home home;
    if (const auto refused = home.mountTiny(); refused.isNotEmpty())
        GTEST_SKIP() << "cannot mount a 256 kB file system for the settings (needs root): "
                     << refused;

    XvfbServer server;
    ASSERT_TRUE (server.start());

    // The good file, as a session writes it.
    {
        Standalone app (findStandalone(), home.folder, server.display());
        const auto window = app.waitForWindow();
        ASSERT_TRUE (window.isNotEmpty()) << app.logText();
        int saved = kNoState;
        for (int attempt = 0; attempt < 3 && saved == kNoState && app.isRunning(); ++attempt)
        {
            app.clickPanel (window, kNextX, kNextY);
            saved = waitForSavedChange (home.settings, kNoState, app);
        }
        ASSERT_NE (saved, kNoState) << app.logText();
        app.signal (SIGTERM);
        ASSERT_TRUE (app.exitedCleanly());
    }

    const auto good = bytesOf (home.settings);
    const int goodPreset = savedPresetIndex (home.settings);
    ASSERT_GT (good.size(), 4096u);

    // Filled to 4 kB free.
    struct statvfs fs;
    ASSERT_EQ (::statvfs (home.config.getFullPathName().toRawUTF8(), &fs), 0);
    const auto freeBytes = (juce::int64) fs.f_bavail * (juce::int64) fs.f_frsize;
    {
        juce::MemoryBlock filler ((size_t) juce::jmax ((juce::int64) 0, freeBytes - 4096), true);
        juce::FileOutputStream out (home.config.getChildFile ("filler"));
        ASSERT_TRUE (out.openedOk());
        out.write (filler.getData(), filler.getSize());
    }

    Standalone app (findStandalone(), home.folder, server.display());
    const auto window = app.waitForWindow();
    ASSERT_TRUE (window.isNotEmpty()) << app.logText();
    // A click can come before a loaded machine's window takes it: click again
    // until the change has been saved or its save refused (after the quiet period).
    bool saveTried = false;
    for (int attempt = 0; attempt < 3 && !saveTried && app.isRunning(); ++attempt)
    {
        app.clickPanel (window, kNextX, kNextY);
        for (int i = 0; i < 60 && !saveTried; ++i)
        {
            juce::Thread::sleep (100);
            saveTried = app.logText().contains ("the settings were not saved") ||
                        bytesOf (home.settings) != good;
        }
    }
    app.signal (SIGTERM);
    EXPECT_TRUE (app.exitedCleanly());

    const auto after = bytesOf (home.settings);
    if (after == good)
    {
        EXPECT_TRUE (app.logText().contains ("the settings were not saved")) << app.logText();
    }
    else
    {
        EXPECT_TRUE (
            SettingsFileWriter::parses (juce::String::fromUTF8 (after.data(), (int) after.size())))
            << "a partial file";
        EXPECT_NE (savedPresetIndex (home.settings), goodPreset);
    }
    EXPECT_FALSE (app.logText().contains ("JUCE Assertion failure")) << app.logText();
}

// A settings file that does not parse is kept aside byte for byte, the backup
// takes its place when it parses, and the window says what happened.
TEST (StandaloneSettingsFaults, ABrokenFileAtStartIsKeptAsideAndTheBackupRestored)
{
    if (const auto missing = missingTools(); missing.isNotEmpty())
        GTEST_SKIP() << missing;
    XvfbServer server;
    ASSERT_TRUE (server.start());

    struct Case
    {
        const char* what;
        bool goodBackup;
    };

    for (const auto& c : { Case { "cut short, with a good backup", true },
                           Case { "cut short, without a backup", false } })
    {
        SCOPED_TRACE (c.what);
        Home home;
        const auto good = settingsWithPreset (21);
        const auto broken = good.substring (0, good.length() / 2);
        home.settings.replaceWithText (broken);
        const auto brokenBytes = bytesOf (home.settings);
        const auto backup = home.settings.getSiblingFile ("Velmora Synth.settings.backup");
        if (c.goodBackup)
            backup.replaceWithText (good);

        Standalone app (findStandalone(), home.folder, server.display());
        ASSERT_TRUE (app.waitForWindow().isNotEmpty()) << app.logText();
        EXPECT_TRUE (app.waitForWindowNamed (kMessageTitle, 10000).isNotEmpty())
            << "no message in the window";

        const auto aside = SettingsFileWriter (home.settings).findMovedAside();
        ASSERT_EQ (aside.size(), 1);
        EXPECT_EQ (bytesOf (aside[0]), brokenBytes);

        EXPECT_EQ (savedPresetIndex (home.settings), c.goodBackup ? 21 : kNoState)
            << "the backup is back in place while the application runs";

        app.signal (SIGTERM);
        EXPECT_TRUE (app.exitedCleanly());
        EXPECT_EQ (savedPresetIndex (home.settings), c.goodBackup ? 21 : -1);
        EXPECT_EQ (bytesOf (aside[0]), brokenBytes) << "the kept file is never touched";
        EXPECT_EQ (app.logText().contains ("could not be read"), true) << app.logText();
    }
}

// A pipe where the settings file should be: the window still comes up (the
// pipe is never opened), with the message, and the pipe stays a pipe.
TEST (StandaloneSettingsFaults, APipeAsTheSettingsPathIsNeitherReadNorWritten)
{
    if (const auto missing = missingTools(); missing.isNotEmpty())
        GTEST_SKIP() << missing;
    XvfbServer server;
    ASSERT_TRUE (server.start());
    Home home;
    ASSERT_EQ (::mkfifo (home.settings.getFullPathName().toRawUTF8(), 0644), 0);

    Standalone app (findStandalone(), home.folder, server.display());
    EXPECT_TRUE (app.waitForWindow (10000).isNotEmpty()) << "no window within 10 s";
    EXPECT_TRUE (app.waitForWindowNamed (kMessageTitle, 5000).isNotEmpty());
    app.signal (SIGTERM);
    EXPECT_TRUE (app.exitedCleanly());
    EXPECT_EQ (SettingsFileWriter::kindOf (home.settings), SettingsFileWriter::Kind::other);
    EXPECT_TRUE (app.logText().contains ("is not a regular file")) << app.logText();
}

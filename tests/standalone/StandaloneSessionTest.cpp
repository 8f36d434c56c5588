// Runs the built standalone application on a private X server with a home
// folder of its own, and checks that it keeps its session: a change is in the
// settings file shortly after it is made, while the application still runs,
// and SIGTERM, SIGINT and SIGHUP quit it cleanly with its settings saved.

#include "standalone/StandaloneProcess.h"

#include <gtest/gtest.h>

#include <csignal>

using namespace standalone_process;

TEST (StandaloneSession, KeepsItsChangesThroughDebouncedSavesAndQuitSignals)
{
    if (!XvfbServer::isInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps.sh installs it)";
    if (!XvfbServer::findProgram ("xdotool").existsAsFile())
        GTEST_SKIP() << "xdotool is not installed (tools/install-deps.sh installs it)";
    const auto app = findStandalone();
    if (!app.existsAsFile())
        GTEST_SKIP() << "the standalone is not built (target VelmoraSynth_Standalone)";

    XvfbServer server;
    ASSERT_TRUE (server.start());

    const auto realSettings = juce::File ("~/.config").getChildFile ("Velmora Synth.settings");
    const auto realModified = realSettings.getLastModificationTime();

    const auto home = juce::File::createTempFile ("velmora-session-home");
    ASSERT_TRUE (home.createDirectory().wasOk());
    const auto settingsFile = home.getChildFile (".config/Velmora Synth.settings");

    int first = kNoState, second = kNoState;
    {
        Standalone run1 (app, home, server.display());
        ASSERT_TRUE (run1.started());
        const auto window = run1.waitForWindow();
        ASSERT_TRUE (window.isNotEmpty()) << run1.logText();

        // A preset recalled: saved after the quiet period, while still running.
        // On a heavily loaded machine the first click can reach the window
        // before the editor takes input, so it is repeated until a change shows.
        for (int attempt = 0; attempt < 3 && first == kNoState && run1.isRunning(); ++attempt)
        {
            run1.clickPanel (window, kNextX, kNextY);
            first = waitForSavedChange (settingsFile, kNoState, run1);
        }
        EXPECT_NE (first, kNoState) << "nothing saved after the change";
        EXPECT_NE (first, -1);
        EXPECT_TRUE (run1.isRunning()) << "saved by the running application";

        // A second recall, and SIGTERM before its quiet period is over.
        run1.clickPanel (window, kNextX, kNextY);
        // The click handled (also on a busy machine), the 1.5 s quiet period not yet over.
        juce::Thread::sleep (1000);
        run1.signal (SIGTERM);
        EXPECT_TRUE (run1.exitedCleanly()) << "SIGTERM quits cleanly";
        second = savedPresetIndex (settingsFile);
        EXPECT_NE (second, first) << "the quit saved the last change";
        EXPECT_NE (second, kNoState);
        EXPECT_FALSE (run1.logText().contains ("JUCE Assertion failure")) << run1.logText();
    }

    {
        // The next start restores it: ">" goes on from the restored preset,
        // not from "no preset" (which would give the first again).
        Standalone run2 (app, home, server.display());
        ASSERT_TRUE (run2.started());
        const auto window = run2.waitForWindow();
        ASSERT_TRUE (window.isNotEmpty()) << run2.logText();
        int third = second;
        for (int attempt = 0; attempt < 3 && third == second && run2.isRunning(); ++attempt)
        {
            run2.clickPanel (window, kNextX, kNextY);
            third = waitForSavedChange (settingsFile, second, run2);
        }
        EXPECT_NE (third, second);
        EXPECT_NE (third, first) << "the previous session's preset was not restored";

        run2.signal (SIGINT);
        EXPECT_TRUE (run2.exitedCleanly()) << "SIGINT quits cleanly";
        EXPECT_EQ (savedPresetIndex (settingsFile), third);
        second = third;
    }

    {
        Standalone run3 (app, home, server.display());
        ASSERT_TRUE (run3.started());
        ASSERT_TRUE (run3.waitForWindow().isNotEmpty()) << run3.logText();
        run3.signal (SIGHUP);
        EXPECT_TRUE (run3.exitedCleanly()) << "SIGHUP quits cleanly";
        EXPECT_EQ (savedPresetIndex (settingsFile), second) << "restored and written back";
    }

    EXPECT_EQ (realSettings.getLastModificationTime(), realModified)
        << "the real home folder is not touched";
    home.deleteRecursively();
}

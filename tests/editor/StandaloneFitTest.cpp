// The standalone on common screens, with a window manager running: its whole window,
// title bar included, opens inside the screen at the largest scale that fits, and
// the scale it stores stays the user's.

#include "XvfbServer.h"
#include "support/BuiltStandalone.h"
#include "support/CommandOutput.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

namespace
{
// All zeros is the value for "no window yet": a real window has a width above 0, which the polling
// loop in the test checks before it trusts a reading.
struct Geometry
{
    int x = 0, y = 0, w = 0, h = 0;
    bool operator== (const Geometry& o) const
    {
        return x == o.x && y == o.y && w == o.w && h == o.h;
    }
};

// The place of the standalone's visible main window, from xdotool.
Geometry windowGeometry (const juce::String& display)
{
    // The display is set through env for each command alone, so the test process keeps its own
    // DISPLAY and a query can't reach the desktop it was started from.
    const auto env = juce::StringArray { "/usr/bin/env", "DISPLAY=" + display };
    auto search = env;
    // The ^ and $ anchors demand the exact title, since xdotool takes the name as a pattern and
    // would otherwise accept any title that merely contains it.
    search.addArray ({ XvfbServer::findProgram ("xdotool").getFullPathName(), "search",
                       "--onlyvisible", "--name", "^Velmora Synth$" });
    // xdotool prints one id per line; when several windows match, the first is used.
    const auto id = commandOutput (search).trim().upToFirstOccurrenceOf ("\n", false, false);

    // Before the window is mapped the search prints nothing. The zero geometry tells the caller to
    // keep polling.
    if (id.isEmpty())
        return {};

    auto query = env;
    query.addArray ({ XvfbServer::findProgram ("xdotool").getFullPathName(), "getwindowgeometry",
                      "--shell", id });
    juce::StringArray lines;
    lines.addLines (commandOutput (query));

    Geometry g;
    for (const auto& l : lines)
    {
        // A line such as "WIDTH=1024" gives 1024. The value is read from every line, but only the
        // four known prefixes store it, so the other lines of the output change nothing.
        const auto value = l.fromFirstOccurrenceOf ("=", false, false).getIntValue();
        if (l.startsWith ("X="))
            g.x = value;
        if (l.startsWith ("Y="))
            g.y = value;
        if (l.startsWith ("WIDTH="))
            g.w = value;
        if (l.startsWith ("HEIGHT="))
            g.h = value;
    }
    return g;
}
} // namespace

TEST (StandaloneFit, OpensFullyVisibleOnCommonScreens)
{
    // The tools are checked before anything is started, so a skip leaves no process or folder
    // behind.
    for (const char* tool : { "Xvfb", "openbox", "xdotool" })
        if (!XvfbServer::findProgram (tool).existsAsFile())
            GTEST_SKIP() << tool << " is not installed (tools/install-deps.sh installs it)";

    const auto app = findStandalone();
    if (!app.existsAsFile())
        GTEST_SKIP() << "the standalone is not built (target VelmoraSynth_Standalone)";

    struct Case
    {
        int screenW, screenH;
    };

    for (const auto c : { Case { 1920, 1080 }, Case { 1366, 768 } })
    {
        const auto what = std::to_string (c.screenW) + " x " + std::to_string (c.screenH);
        XvfbServer server (juce::String (c.screenW) + "x" + juce::String (c.screenH) + "x24");
        ASSERT_TRUE (server.start()) << what;

        // createTempFile only picks an unused name, so the directory has to be made here. A fresh
        // home for each screen means that no settings stored by the user or by the previous case
        // can influence the opening size.
        const auto home = juce::File::createTempFile ("velmora-fit-home");
        ASSERT_TRUE (home.createDirectory().wasOk());
        const auto homeArg = "HOME=" + home.getFullPathName();

        // The flags of 0 mean that no output is captured. Nobody reads the pipes of these
        // long-running processes, and a full pipe would block them.
        juce::ChildProcess windowManager;
        ASSERT_TRUE (windowManager.start (
            juce::StringArray { "/usr/bin/env", "DISPLAY=" + server.display(), homeArg,
                                XvfbServer::findProgram ("openbox").getFullPathName() },
            0));
        // The window manager gets half a second to take over the display before the application
        // opens its window, so that the window is placed by it from the start.
        juce::Thread::sleep (500);

        juce::ChildProcess standalone;
        ASSERT_TRUE (standalone.start (
            juce::StringArray { "/usr/bin/env", homeArg, "DISPLAY=" + server.display(),
                                "JACK_NO_START_SERVER=1", app.getFullPathName() },
            0));

        // The window settles once it has its final size and place.
        Geometry last, now;
        // 30 seconds is only the upper bound for a slow start. The loop below leaves as soon as
        // the window settles or the application exits.
        const auto deadline = juce::Time::getMillisecondCounter() + 30000;

        while (juce::Time::getMillisecondCounter() < deadline && standalone.isRunning())
        {
            juce::Thread::sleep (500);
            now = windowGeometry (server.display());

            // Two equal readings half a second apart count as settled. The first real reading
            // can't pass, because it is compared with the zero geometry. If time runs out, now
            // holds the latest reading and the expectations below judge that.
            if (now.w > 0 && now == last)
                break;

            last = now;
        }

        EXPECT_GT (now.w, 600) << what << ": no window";
        EXPECT_GE (now.x, 0) << what;
        EXPECT_GE (now.y, 0) << what << ": the title bar is above the screen";
        EXPECT_LE (now.x + now.w, c.screenW) << what;
        EXPECT_LE (now.y + now.h, c.screenH) << what << ": the bottom of the keyboard is cut";
        // Fitting inside the screen alone would also pass for a tiny window. The height must
        // exceed eight tenths of the screen in integer arithmetic: 864 of 1080, and 614 of 768.
        EXPECT_GT (now.h, c.screenH * 8 / 10) << what << ": not the largest scale that fits";

        // The application stops before the window manager, and both stop before the server object
        // goes out of scope. The home is deleted last, when neither process can write to it any
        // more.
        standalone.kill();
        standalone.waitForProcessToFinish (5000);
        windowManager.kill();
        windowManager.waitForProcessToFinish (5000);
        home.deleteRecursively();
    }
}

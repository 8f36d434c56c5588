// Starts the built standalone application on a private X server and checks that its
// window appears with the editor inside at scale 1.0.

#include "XvfbServer.h"
#include "support/BuiltStandalone.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <utility>

namespace
{
// The line of `xwininfo -root -tree` naming the window, or an empty string.
juce::String findWindowLine (const juce::String& display, const juce::String& title)
{
    juce::ChildProcess xwininfo;

    if (!xwininfo.start (juce::StringArray { XvfbServer::findProgram ("xwininfo").getFullPathName(),
                                             "-display", display, "-root", "-tree" }))
        return {};

    juce::StringArray lines;
    lines.addLines (xwininfo.readAllProcessOutput());
    xwininfo.waitForProcessToFinish (5000);

    for (const auto& line : lines)
        if (line.contains ("\"" + title + "\":"))
            return line.trim();

    return {};
}

// "1032x1180+447+133" in an xwininfo line: the width and height.
std::pair<int, int> windowSize (const juce::String& line)
{
    for (const auto& token : juce::StringArray::fromTokens (line, " ", "\""))
        if (token.containsChar ('x') && token.containsChar ('+') &&
            token.upToFirstOccurrenceOf ("x", false, false).containsOnly ("0123456789"))
            return { token.upToFirstOccurrenceOf ("x", false, false).getIntValue(),
                     token.fromFirstOccurrenceOf ("x", false, false)
                         .upToFirstOccurrenceOf ("+", false, false)
                         .getIntValue() };

    return {};
}
} // namespace

TEST (StandaloneWindow, AppearsWithTheEditorOnAPrivateDisplay)
{
    if (!XvfbServer::isInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps.sh installs it)";

    if (!XvfbServer::findProgram ("xwininfo").existsAsFile())
        GTEST_SKIP() << "xwininfo (x11-utils) is not installed";

    const auto app = findStandalone();
    if (!app.existsAsFile())
        GTEST_SKIP() << "the standalone is not built (target VelmoraSynth_Standalone)";

    XvfbServer server;
    ASSERT_TRUE (server.start());

    // A home of its own keeps the user's settings and presets out of reach.
    const auto home = juce::File::createTempFile ("velmora-standalone-home");
    ASSERT_TRUE (home.createDirectory().wasOk());

    juce::ChildProcess standalone;
    ASSERT_TRUE (
        standalone.start (juce::StringArray { "/usr/bin/env", "HOME=" + home.getFullPathName(),
                                              "DISPLAY=" + server.display(),
                                              "JACK_NO_START_SERVER=1", app.getFullPathName() },
                          0));

    juce::String line;
    const auto deadline = juce::Time::getMillisecondCounter() + 30000;

    // The window may first map at a small size and then take the editor's size,
    // so keep looking until it is big enough or time runs out.
    auto bigEnough = [] (const juce::String& l)
    {
        const auto [w, h] = windowSize (l);
        return w >= 1024 && h >= 1146;
    };

    while ((line.isEmpty() || !bigEnough (line)) && standalone.isRunning() &&
           juce::Time::getMillisecondCounter() < deadline)
    {
        juce::Thread::sleep (200);
        line = findWindowLine (server.display(), "Velmora Synth");
    }

    EXPECT_TRUE (line.isNotEmpty()) << "no window named \"Velmora Synth\" appeared";

    if (line.isNotEmpty())
    {
        // The editor at scale 1.0 inside the window's frame and title bar.
        const auto [width, height] = windowSize (line);
        EXPECT_GE (width, 1024) << line;
        EXPECT_LT (width, 1100) << line;
        EXPECT_GE (height, 1146) << line;
        EXPECT_LT (height, 1250) << line;

        juce::Thread::sleep (500);
        EXPECT_TRUE (standalone.isRunning()) << "the application quit after opening its window";
    }

    standalone.kill();
    standalone.waitForProcessToFinish (5000);
    home.deleteRecursively();
}

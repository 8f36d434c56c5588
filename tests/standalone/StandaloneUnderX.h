#pragma once

#include "editor/XvfbServer.h"
#include "support/BuiltStandalone.h"
#include "support/CommandOutput.h"

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

// The built standalone as a musician meets it: on a private X server with a
// window manager (openbox), in a home folder of its own, driven through X with
// xdotool (pointer moves, clicks and key strokes reach it as from a real mouse
// and keyboard). Everything is killed by its process id when the object goes.
class StandaloneUnderX
{
public:
    // Empty when a tool is missing or the standalone is not built.
    static juce::String whatIsMissing()
    {
        for (const char* tool : { "Xvfb", "openbox", "xdotool" })
            if (!XvfbServer::findProgram (tool).existsAsFile())
                return juce::String (tool) +
                       " is not installed (tools/install-deps.sh installs it)";

        if (!findStandalone().existsAsFile())
            return "the standalone is not built (target VelmoraSynth_Standalone)";

        return {};
    }

    explicit StandaloneUnderX (const juce::String& screen = "1920x1440x24")
        : server (screen)
    {
        home = juce::File::createTempFile ("velmora-x-home");
        home.createDirectory();
    }

    ~StandaloneUnderX()
    {
        stop();

        if (windowManager.isRunning())
        {
            windowManager.kill();
            windowManager.waitForProcessToFinish (5000);
        }

        home.deleteRecursively();
    }

    const juce::File& getHome() const { return home; }

    juce::File getUserPresetsFolder() const
    {
        return home.getChildFile (".config/Zorvek/Velmora/User Presets");
    }

    // Starts the server, the window manager and the standalone, and waits until its
    // window has settled at its final size. False when any of it failed.
    bool start()
    {
        if (!server.start())
            return false;

        if (!windowManager.start (
                juce::StringArray { "/usr/bin/env", "DISPLAY=" + server.display(),
                                    "HOME=" + home.getFullPathName(),
                                    XvfbServer::findProgram ("openbox").getFullPathName() },
                0))
            return false;

        juce::Thread::sleep (500);
        return launch();
    }

    // Starts the standalone (again, after stop()) in the same home and waits for its window.
    bool launch()
    {
        if (!app.start (juce::StringArray { "/usr/bin/env", "HOME=" + home.getFullPathName(),
                                            "DISPLAY=" + server.display(), "JACK_NO_START_SERVER=1",
                                            findStandalone().getFullPathName() },
                        0))
            return false;

        juce::String last;
        const auto deadline = juce::Time::getMillisecondCounter() + 30000;

        while (juce::Time::getMillisecondCounter() < deadline && app.isRunning())
        {
            juce::Thread::sleep (500);
            window = findWindow ("^Velmora Synth$");
            const auto now =
                window.isEmpty() ? juce::String() : xdotool ({ "getwindowgeometry", window });

            if (window.isNotEmpty() && now == last)
                break;

            last = now;
        }

        // The editor's first ticks take the focus and fit the window.
        juce::Thread::sleep (1000);
        return window.isNotEmpty() && app.isRunning();
    }

    // Ends the standalone (its settings file is written about 1.5 s after each change).
    void stop()
    {
        if (app.isRunning())
        {
            app.kill();
            app.waitForProcessToFinish (5000);
        }
    }

    // Quits the standalone as a logout would (SIGTERM to the window's process), so
    // it writes its settings file; false when it did not end within 10 s.
    bool quitCleanly()
    {
        const auto pid = xdotool ({ "getwindowpid", window }).trim();

        if (!app.isRunning() || !pid.containsOnly ("0123456789") || pid.isEmpty())
            return false;

        juce::ChildProcess killer;
        if (!killer.start (juce::StringArray { "/bin/kill", "-TERM", pid }))
            return false;

        killer.waitForProcessToFinish (5000);
        return app.waitForProcessToFinish (10000);
    }

    juce::File getSettingsFile() const
    {
        return home.getChildFile (".config/Velmora Synth.settings");
    }

    bool isRunning() const { return app.isRunning(); }

    // The id of the first visible window whose name matches the regular expression.
    juce::String findWindow (const juce::String& namePattern) const
    {
        return xdotool ({ "search", "--onlyvisible", "--name", namePattern })
            .trim()
            .upToFirstOccurrenceOf ("\n", false, false);
    }

    bool waitForWindow (const juce::String& namePattern, bool shouldBeThere,
                        int timeoutMs = 5000) const
    {
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        while (juce::Time::getMillisecondCounter() < deadline)
        {
            if (findWindow (namePattern).isNotEmpty() == shouldBeThere)
                return true;

            juce::Thread::sleep (100);
        }

        return false;
    }

    // Waits until the window manager has given the keyboard focus to the first
    // visible window whose name matches, as a musician waits for a dialog to appear.
    bool waitForFocus (const juce::String& namePattern, int timeoutMs = 5000) const
    {
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        while (juce::Time::getMillisecondCounter() < deadline)
        {
            const auto id = findWindow (namePattern);

            if (id.isNotEmpty() && xdotool ({ "getwindowfocus" }).trim() == id)
                return true;

            juce::Thread::sleep (100);
        }

        return false;
    }

    // A point of the panel (its own 1024 x 1146 coordinates) in the main window's
    // coordinates: the editor fills the window but for JUCE's frame, equal on the
    // left, right and bottom, and its title bar.
    juce::Point<int> panelPoint (int x, int y) const
    {
        const auto size = windowSize();
        constexpr int border = 4;
        const double s = (size.x - 2 * border) / 1024.0;
        const double top = size.y - border - 1146.0 * s;
        return { border + juce::roundToInt (x * s), juce::roundToInt (top + y * s) };
    }

    void clickPanel (int x, int y) const
    {
        const auto p = panelPoint (x, y);
        xdotool ({ "mousemove", "--window", window, juce::String (p.x), juce::String (p.y), "click",
                   "1" });
        juce::Thread::sleep (600);
    }

    void type (const juce::String& text) const
    {
        xdotool ({ "type", "--delay", "60", text });
        juce::Thread::sleep (300);
    }

    void key (const juce::String& keyName) const
    {
        xdotool ({ "key", keyName });
        juce::Thread::sleep (300);
    }

    juce::Point<int> windowSize() const
    {
        juce::StringArray lines;
        lines.addLines (xdotool ({ "getwindowgeometry", "--shell", window }));
        juce::Point<int> size;

        for (const auto& l : lines)
        {
            if (l.startsWith ("WIDTH="))
                size.x = l.fromFirstOccurrenceOf ("=", false, false).getIntValue();
            if (l.startsWith ("HEIGHT="))
                size.y = l.fromFirstOccurrenceOf ("=", false, false).getIntValue();
        }

        return size;
    }

    juce::String xdotool (const juce::StringArray& args) const
    {
        juce::StringArray command { "/usr/bin/env", "DISPLAY=" + server.display(),
                                    XvfbServer::findProgram ("xdotool").getFullPathName() };
        command.addArray (args);
        return commandOutput (command);
    }

    const juce::String& display() const { return server.display(); }

private:
    XvfbServer server;
    juce::File home;
    juce::ChildProcess windowManager;
    juce::ChildProcess app;
    juce::String window;

    StandaloneUnderX (const StandaloneUnderX&) = delete;
    StandaloneUnderX& operator= (const StandaloneUnderX&) = delete;
};

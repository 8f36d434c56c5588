#pragma once

#include <juce_core/juce_core.h>

// A private X server for one test: Xvfb picks a free display number itself
// (-displayfd), so tests running in parallel never share or collide on a display.
// The server is killed by its process id when the object goes.
class XvfbServer
{
public:
    // screen: the screen's size and depth in Xvfb's notation, e.g. "1366x768x24".
    explicit XvfbServer (juce::String screenToUse = "1920x1440x24")
        : screen (std::move (screenToUse))
    {
    }

    ~XvfbServer()
    {
        if (process.isRunning())
        {
            process.kill();
            process.waitForProcessToFinish (5000);
        }
    }

    // The absolute path of an executable found on PATH, or an empty File.
    static juce::File findProgram (const juce::String& name)
    {
        juce::StringArray folders;
        folders.addTokens (juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/bin:/bin"), ":",
                           {});

        for (const auto& folder : folders)
        {
            const auto candidate = juce::File::isAbsolutePath (folder)
                                       ? juce::File (folder).getChildFile (name)
                                       : juce::File();

            if (candidate.existsAsFile())
                return candidate;
        }

        return {};
    }

    static bool isInstalled() { return findProgram ("Xvfb").existsAsFile(); }

    // Starts the server and waits until it accepts clients. Returns false when it
    // could not be started.
    bool start()
    {
        const auto xvfb = findProgram ("Xvfb");

        if (!xvfb.existsAsFile())
            return false;

        // -displayfd 1: the server writes its display number to its standard output
        // once it is ready for clients.
        if (!process.start (juce::StringArray { xvfb.getFullPathName(), "-displayfd", "1",
                                                "-screen", "0", screen, "-nolisten", "tcp" },
                            juce::ChildProcess::wantStdOut))
            return false;

        juce::String number;
        char c = 0;

        while (process.readProcessOutput (&c, 1) == 1 && c != '\n')
            number += c;

        if (!number.containsOnly ("0123456789") || number.isEmpty())
            return false;

        displayName = ":" + number;
        return true;
    }

    const juce::String& display() const { return displayName; }

private:
    juce::String screen;
    juce::ChildProcess process;
    juce::String displayName;

    XvfbServer (const XvfbServer&) = delete;
    XvfbServer& operator= (const XvfbServer&) = delete;
};

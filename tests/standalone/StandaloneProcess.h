#pragma once

// The built standalone application as a child process on a private X server,
// for the tests that run it: start it with a home folder of its own, find and
// click its window, signal it, read its log and its settings file.
#include "editor/XvfbServer.h"
#include "support/BuiltStandalone.h"
#include "support/CommandOutput.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <climits>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

namespace standalone_process
{
// The standalone as a child process with a clean environment: only the
// private display and the temporary home, so that nothing reaches the real
// home folder or an XDG folder outside it. Its output goes to a log file.
class Standalone
{
public:
    Standalone (const juce::File& app, const juce::File& home, const juce::String& display)
        : log (home.getChildFile ("standalone.log"))
        , displayName (display)
    {
        const std::vector<std::string> args { app.getFullPathName().toStdString() };
        const std::vector<std::string> env { "PATH=/usr/bin:/bin",
                                             "HOME=" + home.getFullPathName().toStdString(),
                                             "DISPLAY=" + display.toStdString(),
                                             "JACK_NO_START_SERVER=1" };

        std::vector<char*> argv, envp;
        for (const auto& a : args)
            argv.push_back (const_cast<char*> (a.c_str()));
        argv.push_back (nullptr);
        for (const auto& e : env)
            envp.push_back (const_cast<char*> (e.c_str()));
        envp.push_back (nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        const auto logPath = log.getFullPathName().toStdString();
        posix_spawn_file_actions_addopen (&actions, 1, logPath.c_str(),
                                          O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2 (&actions, 1, 2);

        if (posix_spawn (&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            pid = -1;

        posix_spawn_file_actions_destroy (&actions);
    }

    ~Standalone()
    {
        if (pid > 0 && !exited)
        {
            ::kill (pid, SIGKILL);
            ::waitpid (pid, nullptr, 0);
        }
    }

    bool started() const { return pid > 0; }

    bool isRunning()
    {
        if (pid <= 0 || exited)
            return false;

        int status = 0;
        if (::waitpid (pid, &status, WNOHANG) == pid)
        {
            exited = true;
            exitStatus = status;
        }
        return !exited;
    }

    // Waits until the window has the editor's size; returns its X window id.
    juce::String waitForWindow (int timeoutMs = 30000)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        while (isRunning() && juce::Time::getMillisecondCounter() < deadline)
        {
            const auto ids = juce::StringArray::fromLines (
                xdo ({ "search", "--pid", juce::String (pid), "--name", "^Velmora Synth$" })
                    .trim());

            for (const auto& id : ids)
            {
                updateGeometry (id);
                if (width >= 1024 && height >= 1146)
                {
                    juce::Thread::sleep (700); // let the editor finish its first layout
                    return id;
                }
            }

            juce::Thread::sleep (200);
        }

        return {};
    }

    // Waits until the application shows a window whose name matches the
    // regular expression; returns its X window id.
    juce::String waitForWindowNamed (const juce::String& pattern, int timeoutMs)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        while (isRunning() && juce::Time::getMillisecondCounter() < deadline)
        {
            const auto ids =
                xdo ({ "search", "--pid", juce::String (pid), "--name", pattern }).trim();
            if (ids.isNotEmpty())
                return juce::StringArray::fromLines (ids)[0];
            juce::Thread::sleep (200);
        }

        return {};
    }

    // Clicks at a point of the 1024 x 1146 panel (scale 1.0) inside the window.
    void clickPanel (const juce::String& window, int x, int y)
    {
        const int border = (width - 1024) / 2;
        const int top = height - 1146 - border;
        xdo ({ "mousemove", "--window", window, juce::String (border + x), juce::String (top + y),
               "click", "1" });
    }

    void signal (int number) { ::kill (pid, number); }

    // True when the process ended by itself with exit status 0 within the time.
    bool exitedCleanly (int timeoutMs = 15000)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (isRunning() && juce::Time::getMillisecondCounter() < deadline)
            juce::Thread::sleep (50);
        return exited && WIFEXITED (exitStatus) && WEXITSTATUS (exitStatus) == 0;
    }

    juce::String logText() const { return log.loadFileAsString(); }

private:
    // xdotool on the private display; this test program's own DISPLAY stays as it is.
    juce::String xdo (juce::StringArray args) const
    {
        args.insert (0, XvfbServer::findProgram ("xdotool").getFullPathName());
        args.insert (0, "DISPLAY=" + displayName);
        args.insert (0, "/usr/bin/env");
        return commandOutput (args);
    }

    void updateGeometry (const juce::String& window)
    {
        juce::StringPairArray values;
        for (const auto& line :
             juce::StringArray::fromLines (xdo ({ "getwindowgeometry", "--shell", window })))
            values.set (line.upToFirstOccurrenceOf ("=", false, false),
                        line.fromFirstOccurrenceOf ("=", false, false));
        width = values["WIDTH"].getIntValue();
        height = values["HEIGHT"].getIntValue();
    }

    juce::File log;
    juce::String displayName;
    pid_t pid = -1;
    bool exited = false;
    int exitStatus = 0;
    int width = 0, height = 0;
};

constexpr int kNoState = INT_MIN;

// "presetIndex" of the plug-in state in the settings file, kNoState without one.
inline int savedPresetIndex (const juce::File& settingsFile)
{
    if (!settingsFile.existsAsFile())
        return kNoState;

    juce::PropertiesFile settings (settingsFile, juce::PropertiesFile::Options());
    juce::MemoryBlock state;

    if (!state.fromBase64Encoding (settings.getValue ("filterState")) || state.getSize() == 0)
        return kNoState;

    auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    return xml != nullptr ? xml->getIntAttribute ("presetIndex", kNoState) : kNoState;
}

// Waits until the saved index differs from `previous`; returns the last value read.
inline int waitForSavedChange (const juce::File& settingsFile, int previous, Standalone& app,
                               int timeoutMs = 10000)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    int value = savedPresetIndex (settingsFile);

    while (value == previous && app.isRunning() && juce::Time::getMillisecondCounter() < deadline)
    {
        juce::Thread::sleep (100);
        value = savedPresetIndex (settingsFile);
    }

    return value;
}

// The centre of the preset bar's ">" button on the panel.
constexpr int kNextX = 720, kNextY = 47;
} // namespace standalone_process

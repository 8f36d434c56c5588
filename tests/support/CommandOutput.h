#pragma once

#include <juce_core/juce_core.h>

// Runs command (program and arguments) and returns what it printed, standard output
// and error together; empty when it cannot start. Waits up to timeoutMs for the
// program to end after its output closes.
inline juce::String commandOutput (const juce::StringArray& command, int timeoutMs = 5000)
{
    juce::ChildProcess p;

    if (!p.start (command))
        return {};

    auto out = p.readAllProcessOutput();
    p.waitForProcessToFinish (timeoutMs);
    return out;
}

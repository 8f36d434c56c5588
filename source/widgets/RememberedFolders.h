#pragma once

#include <juce_core/juce_core.h>

// The folder each file chooser of the editor opened last, by the chooser's name,
// for as long as the program runs: a chooser opened again (also in a reopened
// editor) starts where the musician last picked a file. Message thread only.
class RememberedFolders
{
public:
    // The folder to open the named chooser in: the last one remembered for it that
    // still exists, else the user's home folder.
    static juce::File startFolder (const juce::String& chooserName);

    // Remembers the folder of a file picked in the named chooser.
    static void rememberPick (const juce::String& chooserName, const juce::File& picked);

private:
    static juce::StringPairArray& folders();
};

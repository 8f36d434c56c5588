/*
 * Maps chooser names to folder paths in memory, in one static table that both public calls share.
 */
#include "widgets/RememberedFolders.h"

juce::StringPairArray& RememberedFolders::folders()
{
    // Keys ignore case by default, so names differing only in case share one entry.
    static juce::StringPairArray byChooser;
    return byChooser;
}

juce::File RememberedFolders::startFolder (const juce::String& chooserName)
{
    const auto path = folders().getValue (chooserName, {});

    if (path.isNotEmpty() && juce::File::isAbsolutePath (path))
        if (const juce::File folder (path); folder.isDirectory())
            return folder;

    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

void RememberedFolders::rememberPick (const juce::String& chooserName, const juce::File& picked)
{
    // An empty File, as from a cancelled chooser, leaves the earlier folder in place.
    if (picked == juce::File())
        return;

    const auto folder = picked.isDirectory() ? picked : picked.getParentDirectory();
    folders().set (chooserName, folder.getFullPathName());
}

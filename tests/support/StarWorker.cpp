/*
 * Stars a range of presets from a separate process, meeting its peers through marker files in a
 * sync folder. Control runs straight through runIfAsked, which blocks twice in waitFor. A failed
 * step ends the run with its own exit code: 2 for a wrong argument count, 3 or 5 for a wait that
 * ran out, 4 for a marker not created.
 */
#include "support/StarWorker.h"

#include "plugin/PluginProcessor.h"

#include <cstdio>
#include <cstring>

namespace starworker
{
namespace
{
// Polls for a condition for at most a minute.
template <typename Condition>
bool waitFor (Condition condition)
{
    for (int i = 0; i < 60000; ++i)
    {
        if (condition())
            return true;

        juce::Thread::sleep (1);
    }

    return false;
}
} // namespace

int runIfAsked (int argc, char** argv)
{
    if (argc < 2 || std::strcmp (argv[1], kOption) != 0)
        return -1;

    if (argc != 7)
    {
        std::fprintf (stderr, "%s DATA_FOLDER SYNC_FOLDER FIRST COUNT PEERS\n", kOption);
        return 2;
    }

    const juce::File data (juce::String::fromUTF8 (argv[2]));
    const juce::File sync (juce::String::fromUTF8 (argv[3]));
    const int first = std::atoi (argv[4]);
    const int count = std::atoi (argv[5]);
    const int peers = std::atoi (argv[6]);

    juce::ScopedJuceInitialiser_GUI juce;
    // Must come before the processor is built, since its constructor reads the data folder.
    FmSynthAudioProcessor::setVelmoraDataFolderOverride (data);
    int shown = -1;

    {
        FmSynthAudioProcessor processor;

        if (!waitFor ([&] { return sync.getChildFile ("go").exists(); }))
            return 3;

        for (int i = first; i < first + count; ++i)
            processor.toggleFavorite (i);

        if (!sync.getChildFile ("done-" + juce::String (first)).create().wasOk())
            return 4;

        if (!waitFor (
                [&]
                { return sync.getNumberOfChildFiles (juce::File::findFiles, "done-*") >= peers; }))
            return 5;

        // Each worker creates its marker after its toggles, so this reread follows those of at
        // least PEERS workers.
        processor.getPresetLibrary().refreshIfChanged();
        shown = (int) processor.getFavoriteIndices().size();
    }

    std::printf ("stars %d\n", shown);
    std::fflush (stdout);
    return 0;
}
} // namespace starworker

// Reads the plug-in state an LV2 host saved (a session's state.ttl, or a preset
// in presets.ttl) and shows what the real processor makes of it: the state
// string JUCE's LV2 client stores ("<plug-in URI>:StateString", JUCE's base-64
// form of the processor's state) is restored into a fresh processor, which then
// prints its current preset and every parameter's value.
//
// Usage: velmora_state_probe FILE.ttl [SUBJECT]
//   SUBJECT: the URI of the statement whose state is read (a preset's URI);
//            without it, the first state string in the file.
// Output:  "preset <index>" (-1: none), then "<parameter id> <value>" per
//          parameter, in the processor's order, values in their own units
//          (a choice as its index).
// Exit:    0 on success, 1 when the file holds no state the processor accepts,
//          2 on bad usage.

#include "plugin/PluginProcessor.h"

#include <cstdio>

namespace
{
const juce::String kStateKey = juce::String ("<") + JucePlugin_LV2URI + ":StateString>";

// The quoted literal that follows the state key, from `from` on; empty when none.
juce::String stateStringAfter (const juce::String& text, int from)
{
    const auto key = text.indexOf (from, kStateKey);

    if (key < 0)
        return {};

    const auto open = text.indexOfChar (key + kStateKey.length(), '"');
    const auto close = open < 0 ? -1 : text.indexOfChar (open + 1, '"');

    return close < 0 ? juce::String() : text.substring (open + 1, close);
}

int run (const juce::File& file, const juce::String& subject)
{
    const auto text = file.loadFileAsString();
    int from = 0;

    if (subject.isNotEmpty())
    {
        from = text.indexOf ("<" + subject + ">\n");

        if (from < 0)
        {
            std::fprintf (stderr, "velmora_state_probe: no statement about <%s> in %s\n",
                          subject.toRawUTF8(), file.getFullPathName().toRawUTF8());
            return 1;
        }
    }

    const auto encoded = stateStringAfter (text, from);
    juce::MemoryBlock state;

    if (encoded.isEmpty() || !state.fromBase64Encoding (encoded) || state.getSize() == 0)
    {
        std::fprintf (stderr, "velmora_state_probe: no state string in %s\n",
                      file.getFullPathName().toRawUTF8());
        return 1;
    }

    // A data folder of its own: the user's presets must not change what is read.
    const auto dataFolder = juce::File::createTempFile ("velmora-state-probe");
    dataFolder.createDirectory();
    FmSynthAudioProcessor::setVelmoraDataFolderOverride (dataFolder);

    {
        FmSynthAudioProcessor processor;
        processor.setStateInformation (state.getData(), (int) state.getSize());

        std::printf ("preset %d\n", processor.getCurrentPresetIndex());

        for (auto* parameter : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                std::printf ("%s %.9g\n", ranged->getParameterID().toRawUTF8(),
                             (double) ranged->convertFrom0to1 (ranged->getValue()));
    }

    FmSynthAudioProcessor::setVelmoraDataFolderOverride (juce::File());
    dataFolder.deleteRecursively();
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2 || argc > 3)
    {
        std::fprintf (stderr, "usage: velmora_state_probe FILE.ttl [SUBJECT]\n");
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    return run (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]),
                argc == 3 ? juce::String (argv[2]) : juce::String());
}

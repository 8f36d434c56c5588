// Entry point of the plug-in hosting tests.
//
// Usage: velmora_host_tests --vst3=<bundle>.vst3 --lv2=<bundle>.lv2 [gtest options]
//
// The main thread becomes JUCE's message thread, so plug-in instances can be
// created synchronously. HOME points at an empty temporary folder for the whole
// run, so that lilv's default search path (~/.lv2) cannot offer an installed
// copy of the plug-in in place of the built one, and nothing the plug-ins
// write lands in the real home folder. DISPLAY names a display nothing uses:
// JUCE's X11 code falls back to ":0.0" when DISPLAY is empty, and the test and
// the plug-ins must run headless whatever X server happens to be there.

#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    auto& paths = hosted::bundlePaths();

    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        const auto value = arg.fromFirstOccurrenceOf ("=", false, false);
        const auto cwd = juce::File::getCurrentWorkingDirectory();

        if (arg.startsWith ("--vst3="))
            paths.vst3Bundle = cwd.getChildFile (value);
        else if (arg.startsWith ("--lv2="))
            paths.lv2Bundle = cwd.getChildFile (value);
        else
        {
            std::fprintf (stderr, "velmora_host_tests: unknown argument %s\n", argv[i]);
            return 2;
        }
    }

    if (paths.vst3Bundle == juce::File() || paths.lv2Bundle == juce::File())
    {
        std::fprintf (stderr,
                      "usage: velmora_host_tests --vst3=<bundle>.vst3 --lv2=<bundle>.lv2\n");
        return 2;
    }

    const auto home = juce::File::createTempFile ("velmora-host-home");

    if (!home.createDirectory() || setenv ("HOME", home.getFullPathName().toRawUTF8(), 1) != 0 ||
        setenv ("DISPLAY", ":59999", 1) != 0)
    {
        std::fprintf (stderr, "velmora_host_tests: cannot set up the environment\n");
        return 2;
    }

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juceInitialiser;
        result = RUN_ALL_TESTS();
        hosted::releaseFormats();
    }

    home.deleteRecursively();
    return result;
}

// velmora-render: the command-line renderer. See CommandLine.h.
#include "CommandLine.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>

int main (int argc, char** argv)
{
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    render::CommandLine cl;
    const auto error = render::parseCommandLine (args, cl);

    if (error.isNotEmpty())
    {
        std::fprintf (stderr, "velmora-render: %s\n", error.toRawUTF8());
        return 1;
    }

    if (cl.mode == render::CommandLine::Mode::help)
    {
        std::printf ("%s", render::helpText().toRawUTF8());
        return 0;
    }

    // Parameters, fonts and images need JUCE set up; no window or message loop.
    juce::ScopedJuceInitialiser_GUI juce;

    switch (cl.mode)
    {
        case render::CommandLine::Mode::listPresets:
            return render::runListPresets();
        case render::CommandLine::Mode::render:
            return render::runRender (cl);
        case render::CommandLine::Mode::audition:
            return render::runAudition (cl);
        case render::CommandLine::Mode::help:
            break;
    }

    return 0;
}

// velmora-render: the command-line renderer. See CommandLine.h.
#include "CommandLine.h"
#include "Interrupt.h"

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

    render::installInterruptHandlers();
    int exitCode = 0;

    {
        // Parameters, fonts and images need JUCE set up; no window or message loop.
        juce::ScopedJuceInitialiser_GUI juce;

        switch (cl.mode)
        {
            case render::CommandLine::Mode::listPresets:
                exitCode = render::runListPresets();
                break;
            case render::CommandLine::Mode::render:
                exitCode = render::runRender (cl);
                break;
            case render::CommandLine::Mode::audition:
                exitCode = render::runAudition (cl);
                break;
            case render::CommandLine::Mode::similar:
                exitCode = render::runSimilar (cl);
                break;
            case render::CommandLine::Mode::timbreTable:
                exitCode = render::runTimbreTable (cl);
                break;
            case render::CommandLine::Mode::help:
                break;
        }
    }

    // Everything temporary is gone by now; an interrupted run ends by its signal.
    render::endByInterruptSignal();
    return exitCode;
}

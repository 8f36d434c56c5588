#pragma once

#include <juce_core/juce_core.h>

// The standalone built next to the running test program: <build>/tests/<test program>
// and <build>/source/VelmoraSynth_artefacts/<Config>/Standalone/Velmora Synth. A
// nonexistent file when it is not built.
inline juce::File findStandalone()
{
    const auto build = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                           .getParentDirectory()
                           .getParentDirectory();

    for (const auto& config : build.getChildFile ("source/VelmoraSynth_artefacts")
                                  .findChildFiles (juce::File::findDirectories, false))
        if (const auto app = config.getChildFile ("Standalone/Velmora Synth"); app.existsAsFile())
            return app;

    return {};
}

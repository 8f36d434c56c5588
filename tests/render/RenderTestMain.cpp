// Entry point of the renderer tests: JUCE set up once for the whole run, and the
// processor's data folder pointed at an empty temporary folder, so processors
// built in the tests never read the user's own presets.
#include "PresetSetup.h"
#include "support/HeadlessDisplay.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

int main (int argc, char** argv)
{
    headless::avoidStrayDisplays();
    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    render::ScopedDataFolder dataFolder;
    return RUN_ALL_TESTS();
}

// Entry point of the processor, preset and editor tests: one JUCE GUI
// initialiser for the whole run, so tests can build processors and editors.
#include "support/HeadlessDisplay.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

int main (int argc, char** argv)
{
    headless::avoidStrayDisplays();
    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return RUN_ALL_TESTS();
}

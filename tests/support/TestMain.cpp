// Entry point of the processor, preset and editor tests: one JUCE GUI
// initialiser for the whole run, so tests can build processors and editors.
#include "support/HeadlessDisplay.h"
#include "support/StarWorker.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

int main (int argc, char** argv)
{
    headless::avoidStrayDisplays();

    // The same binary serves as the second program of the shared data folder tests.
    if (const int workerResult = starworker::runIfAsked (argc, argv); workerResult >= 0)
        return workerResult;

    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return RUN_ALL_TESTS();
}

// The panel's "Limiter" menu: under the Quality menu, it switches the processor's limiter,
// follows a restored state on the timer's next tick, and overlaps nothing else on the panel.

#include "editor/VelmoraEditorContent.h"

#include "EditorTestSupport.h"
#include "OpenPanelFixture.h"
#include "support/SavedState.h"
#include "support/TempDataFolder.h"

using editortest::child;

namespace
{
// Drives the limiter menu of an open panel and reads the result from the processor, then goes the
// other way: a saved state is loaded and a timer tick carries it to the menu. The limiter is not a
// parameter, so these tests pass it between processors in the state blob. The last test checks the
// place of the label and menu on the four operator pages.
class LimiterControl : public editortest::OpenPanelFixture
{
public:
    juce::ComboBox& combo() { return *child<juce::ComboBox> (panel, "limiterCombo"); }
};

juce::MemoryBlock stateWithLimiter (bool on)
{
    // The source processor gets a data folder of its own, declared first so that it outlasts the
    // processor.
    TempDataFolder folder;
    FmSynthAudioProcessor source;
    source.setLimiterEnabled (on);
    return savedStateOf (source);
}
} // namespace

TEST_F (LimiterControl, MenuUnderQualitySwitchesTheProcessor)
{
    auto* label = child<juce::Label> (panel, "limiterLabel");
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getText(), "Limiter");
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (850, 938, 150, 12));
    EXPECT_EQ (combo().getBounds(), juce::Rectangle<int> (850, 950, 150, 24));
    ASSERT_EQ (combo().getNumItems(), 2);
    EXPECT_EQ (combo().getText(), "On") << "a new processor has the limiter on";

    // Item 0 is On and item 1 is Off. The synchronous notification runs the menu's handler before
    // the call returns, so no message pump is needed.
    combo().setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_FALSE (processor.isLimiterEnabled());
    combo().setSelectedItemIndex (0, juce::sendNotificationSync);
    EXPECT_TRUE (processor.isLimiterEnabled());
    EXPECT_EQ (processor.getApvts().getParameter ("limiter"), nullptr) << "not a parameter";
}

TEST_F (LimiterControl, ARestoredStateReachesTheMenuOnTheNextTick)
{
    // A new processor has the limiter on, so starting with false makes each round a real change.
    for (bool on : { false, true, false })
    {
        const auto blob = stateWithLimiter (on);
        processor.setStateInformation (blob.getData(), (int) blob.getSize());
        panel.timerCallback();
        EXPECT_EQ (combo().getText(), on ? "On" : "Off");
        EXPECT_EQ (processor.isLimiterEnabled(), on) << "mirroring must not set it back";
    }
}

TEST_F (LimiterControl, LiesInsideThePanelAndOverlapsNoOtherChild)
{
    for (int op = 0; op < 4; ++op)
    {
        panel.selectOperator (op);
        editortest::expectInsideAndClear (panel, { "limiterLabel", "limiterCombo" },
                                          "on page " + juce::String (op + 1));
    }
}

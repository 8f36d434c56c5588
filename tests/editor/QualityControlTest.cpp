// The panel's "Quality" menu: it sets the processor's quality, follows a restored
// state on the timer's next tick, and sits in its own free space on the panel.

#include "editor/VelmoraEditorContent.h"

#include "EditorTestSupport.h"
#include "OpenPanelFixture.h"
#include "style/Palette.h"
#include "support/SavedState.h"
#include "support/TempDataFolder.h"

using editortest::child;
using Quality = FmSynthAudioProcessor::Quality;

namespace
{
class QualityControl : public editortest::OpenPanelFixture
{
public:
    juce::ComboBox& combo() { return *child<juce::ComboBox> (panel, "qualityCombo"); }
};

juce::MemoryBlock stateWithQuality (Quality q)
{
    TempDataFolder folder;
    FmSynthAudioProcessor source;
    source.setQuality (q);
    return savedStateOf (source);
}
} // namespace

TEST_F (QualityControl, LabelOverCompactMenuAtItsPlace)
{
    auto* label = child<juce::Label> (panel, "qualityLabel");
    ASSERT_NE (label, nullptr);
    ASSERT_NE (child<juce::ComboBox> (panel, "qualityCombo"), nullptr);

    EXPECT_EQ (label->getText(), "Quality");
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (850, 894, 150, 12));
    EXPECT_EQ (label->findColour (juce::Label::textColourId), palette::kLabelText);
    // The menu starts where the label ends: 894 plus 12 is 906.
    EXPECT_EQ (combo().getBounds(), juce::Rectangle<int> (850, 906, 150, 24));

    // Fixes the item order too, since other checks choose by index: 0 is Standard and 1 is High.
    ASSERT_EQ (combo().getNumItems(), 2);
    EXPECT_EQ (combo().getItemText (0), "Standard");
    EXPECT_EQ (combo().getItemText (1), "High");
    EXPECT_EQ (combo().getText(), "Standard") << "a new processor plays Standard";
}

TEST_F (QualityControl, LiesInsideThePanelAndOverlapsNoOtherChild)
{
    // On every operator page, since the page's controls are rebuilt.
    for (int op = 0; op < 4; ++op)
    {
        panel.selectOperator (op);
        editortest::expectInsideAndClear (panel, { "qualityLabel", "qualityCombo" },
                                          "on page " + juce::String (op + 1));
    }
}

TEST_F (QualityControl, ChoosingAnItemSetsTheProcessor)
{
    // Prepared first, so the latency is read from a processor that knows its sample rate and block
    // size.
    processor.prepareToPlay (48000.0, 512);

    // The synchronous notification runs the menu's change handler inside this call, so no messages
    // need pumping.
    combo().setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_EQ (processor.getQuality(), Quality::high);
    EXPECT_GT (processor.getLatencySamples(), 0);

    combo().setSelectedItemIndex (0, juce::sendNotificationSync);
    EXPECT_EQ (processor.getQuality(), Quality::standard);
    EXPECT_EQ (processor.getLatencySamples(), 0);

    // The choice is no parameter: no parameter moved, and the host's list is unchanged.
    EXPECT_EQ (processor.getApvts().getParameter ("quality"), nullptr);
    processor.releaseResources();
}

TEST_F (QualityControl, ARestoredStateReachesTheMenuOnTheNextTick)
{
    struct Case
    {
        Quality restored;
        const char* shown;
    };

    // Starts with High because a new processor plays Standard, which makes every round a real
    // change. The final High is what the reopened panel must show.
    for (const auto& c : { Case { Quality::high, "High" }, Case { Quality::standard, "Standard" },
                           Case { Quality::high, "High" } })
    {
        const auto blob = stateWithQuality (c.restored);
        processor.setStateInformation (blob.getData(), (int) blob.getSize());
        ASSERT_EQ (processor.getQuality(), c.restored);

        panel.timerCallback();
        EXPECT_EQ (combo().getText(), c.shown);
        EXPECT_EQ (processor.getQuality(), c.restored) << "mirroring must not set it back";
    }

    // A panel opened later shows the setting at once.
    VelmoraEditorContent reopened (processor);
    // No tick has run for this panel, so its constructor must have read the setting.
    EXPECT_EQ (child<juce::ComboBox> (reopened, "qualityCombo")->getText(), "High");
}

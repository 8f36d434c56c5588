// The panel's Tuning row: loading scale and map files, what it shows, Reset,
// and its place in the panel.
#include "editor/VelmoraEditorContent.h"

#include "EditorTestSupport.h"
#include "support/TempDataFolder.h"

namespace
{
// Loads small scale and keyboard map files through the tuning row and checks both what the row
// shows and what the processor's tuning holds. loadFiles() returns an empty string on success and
// otherwise the reason for refusing, in which case the earlier tuning must stay. The files are
// written to a temporary folder byte for byte, because the tests compare the stored tuning text
// with the same constants. The last test checks the row's place among the panel's other controls.
juce::File write (const juce::File& folder, const char* name, const juce::String& text)
{
    const auto f = folder.getChildFile (name);
    EXPECT_TRUE (f.replaceWithData (text.toRawUTF8(), text.getNumBytesAsUTF8()));
    return f;
}

// Scala scale format: a description line, the number of pitches, then the seven pitches as ratios.
// The last one, 2/1, is the interval at which the scale repeats.
const juce::String kJustMajor = "Just major\n7\n9/8\n5/4\n4/3\n3/2\n5/3\n15/8\n2/1\n";
// Scala map format: size 0 for a plain one-to-one mapping, notes 0 to 127, middle note 60, then
// reference note 69 at 432 Hz.
const juce::String kMapAt432 = "0\n0\n127\n60\n69\n432.0\n0\n";
} // namespace

TEST (TuningRow, LoadsAScaleWithOrWithoutAMapAndResetsToStandard)
{
    TempDataFolder folder;
    FmSynthAudioProcessor processor;
    VelmoraEditorContent panel (processor);
    auto* row = editortest::child<TuningRow> (panel, "tuningRow");
    ASSERT_NE (row, nullptr);

    EXPECT_TRUE (row->getDescriptionLabel().getText().startsWith ("Standard"));
    EXPECT_FALSE (row->getResetButton().isEnabled());

    const auto scl = write (folder.get(), "just.scl", kJustMajor);
    const auto kbm = write (folder.get(), "a432.kbm", kMapAt432);

    EXPECT_EQ (row->loadFiles ({ scl }), "");
    EXPECT_EQ (row->getDescriptionLabel().getText(), "Just major");
    EXPECT_TRUE (row->getResetButton().isEnabled());
    EXPECT_EQ (processor.getTuning().getMapText(), "");

    // A map on its own remaps the scale in use.
    EXPECT_EQ (row->loadFiles ({ kbm }), "");
    EXPECT_EQ (processor.getTuning().getScaleText(), kJustMajor);
    EXPECT_EQ (processor.getTuning().getMapText(), kMapAt432);
    EXPECT_FLOAT_EQ (processor.getTuning().getTable().load()->frequency[69], 432.0f);

    row->getResetButton().triggerClick();
    // triggerClick only queues the click, so the reset happens while messages are pumped.
    editortest::pumpMessages();
    EXPECT_FALSE (processor.getTuning().isActive());
    EXPECT_TRUE (row->getDescriptionLabel().getText().startsWith ("Standard"));

    // A map with no scale loaded applies to the standard 12-tone scale.
    EXPECT_EQ (row->loadFiles ({ kbm }), "");
    EXPECT_FLOAT_EQ (processor.getTuning().getTable().load()->frequency[69], 432.0f);
    // Note 81 is twelve steps above note 69, so in a 12-tone scale it is one octave up: 432 times
    // 2 is 864. In the seven-note scale twelve steps would go beyond the octave.
    EXPECT_NEAR (processor.getTuning().getTable().load()->frequency[81], 864.0f, 0.01f);
}

TEST (TuningRow, ABadChoiceSaysWhyAndKeepsTheTuning)
{
    TempDataFolder folder;
    FmSynthAudioProcessor processor;
    VelmoraEditorContent panel (processor);
    auto* row = editortest::child<TuningRow> (panel, "tuningRow");
    ASSERT_NE (row, nullptr);
    // A good scale comes first, so the refused files have something to leave untouched.
    ASSERT_EQ (row->loadFiles ({ write (folder.get(), "just.scl", kJustMajor) }), "");

    // The header announces two pitches but only one follows, which gives the "1 of its 2" in the
    // message.
    const auto broken = write (folder.get(), "broken.scl", "Broken\n2\n100.0\n");
    // Valid on its own content, so a second scale is also present in the refused pair.
    const auto other = write (folder.get(), "other.scl", kJustMajor);
    EXPECT_EQ (row->loadFiles ({ broken }), "Scale: the scale file ends after 1 of its 2 pitches");
    EXPECT_EQ (row->loadFiles ({ broken, other }),
               "Choose one scale (.scl) and at most one keyboard map (.kbm).");
    EXPECT_EQ (row->loadFiles ({ folder.get().getChildFile ("gone.scl") }),
               "gone.scl does not exist");

    EXPECT_EQ (row->getDescriptionLabel().getText(), "Just major");
    EXPECT_EQ (processor.getTuning().getScaleText(), kJustMajor);
}

TEST (TuningRow, SitsUnderTheTitleInsideThePanelClearOfEveryOtherControl)
{
    TempDataFolder folder;
    FmSynthAudioProcessor processor;
    VelmoraEditorContent panel (processor);
    auto* row = editortest::child<TuningRow> (panel, "tuningRow");
    ASSERT_NE (row, nullptr);

    EXPECT_EQ (row->getBounds(), juce::Rectangle<int> (560, 668, 440, 40));
    EXPECT_TRUE (panel.getLocalBounds().contains (row->getBounds()));

    for (auto* other : editortest::panelControls (panel))
    {
        if (other == row || !other->isVisible())
            continue;
        // The title's box and the background-sized children may touch its edge only.
        if (other->getComponentID() == "titleLabel")
        {
            EXPECT_LE (other->getBottom(), row->getY());
            continue;
        }
        const auto bounds = editortest::boundsInPanel (panel, *other);
        // A child that covers the whole panel overlaps everything in it, so it says nothing about
        // the layout.
        if (bounds == panel.getLocalBounds())
            continue;
        EXPECT_FALSE (bounds.intersects (row->getBounds()))
            << other->getComponentID() << " " << bounds.toString();
    }
}

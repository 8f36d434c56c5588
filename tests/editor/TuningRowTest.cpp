// The panel's Tuning row: loading scale and map files, what it shows, Reset,
// and its place in the panel.
#include "editor/VelmoraEditorContent.h"

#include "EditorTestSupport.h"
#include "support/TempDataFolder.h"

namespace
{
// A failed write is recorded with EXPECT, since ASSERT can't be used in a function that returns a
// value. The test then goes on with the file it was given.
juce::File write (const juce::File& folder, const char* name, const juce::String& text)
{
    const auto f = folder.getChildFile (name);
    EXPECT_TRUE (f.replaceWithData (text.toRawUTF8(), text.getNumBytesAsUTF8()));
    return f;
}

// In the Scala format this is a description, the number of pitches, then the pitches. The first
// degree, 1/1, is implied, and the last pitch, 2/1, is the period at which the scale repeats.
const juce::String kJustMajor = "Just major\n7\n9/8\n5/4\n4/3\n3/2\n5/3\n15/8\n2/1\n";
// The lines are, in order: map size (0 maps keys to degrees one by one), first and last key, the
// key that plays the first degree (60), the reference key (69), its frequency, and the degree of
// the formal octave.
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

    // loadFiles returns an empty string on success and the message for the user on failure, so
    // comparing with "" also prints the reason when it fails.
    EXPECT_EQ (row->loadFiles ({ scl }), "");
    EXPECT_EQ (row->getDescriptionLabel().getText(), "Just major");
    EXPECT_TRUE (row->getResetButton().isEnabled());
    EXPECT_EQ (processor.getTuning().getMapText(), "");

    // A map on its own remaps the scale in use.
    EXPECT_EQ (row->loadFiles ({ kbm }), "");
    // The scale's text must come back unchanged, line breaks included, although only the map was
    // loaded this time.
    EXPECT_EQ (processor.getTuning().getScaleText(), kJustMajor);
    EXPECT_EQ (processor.getTuning().getMapText(), kMapAt432);
    // Key 69 is the map's reference key, so it sounds at exactly 432 Hz whatever scale lies under
    // it.
    EXPECT_FLOAT_EQ (processor.getTuning().getTable().load()->frequency[69], 432.0f);

    // triggerClick only posts the click, so the messages must be pumped before its effect can be
    // seen.
    row->getResetButton().triggerClick();
    editortest::pumpMessages();
    EXPECT_FALSE (processor.getTuning().isActive());
    EXPECT_TRUE (row->getDescriptionLabel().getText().startsWith ("Standard"));

    // A map with no scale loaded applies to the standard 12-tone scale.
    EXPECT_EQ (row->loadFiles ({ kbm }), "");
    EXPECT_FLOAT_EQ (processor.getTuning().getTable().load()->frequency[69], 432.0f);
    // Key 81 is 12 keys above the reference. In the 12-tone scale that is one octave, so 2 x 432 =
    // 864 Hz; in the seven-note scale loaded earlier it would not be, so this also shows that
    // Reset removed that scale.
    EXPECT_NEAR (processor.getTuning().getTable().load()->frequency[81], 864.0f, 0.01f);
}

TEST (TuningRow, ABadChoiceSaysWhyAndKeepsTheTuning)
{
    TempDataFolder folder;
    FmSynthAudioProcessor processor;
    VelmoraEditorContent panel (processor);
    auto* row = editortest::child<TuningRow> (panel, "tuningRow");
    ASSERT_NE (row, nullptr);
    // A good scale is loaded first. Otherwise "keeps the tuning" could not be told apart from
    // falling back to standard.
    ASSERT_EQ (row->loadFiles ({ write (folder.get(), "just.scl", kJustMajor) }), "");

    // The file announces 2 pitches and holds 1, which are the two numbers in the message expected
    // below.
    const auto broken = write (folder.get(), "broken.scl", "Broken\n2\n100.0\n");
    const auto other = write (folder.get(), "other.scl", kJustMajor);
    EXPECT_EQ (row->loadFiles ({ broken }), "Scale: the scale file ends after 1 of its 2 pitches");
    // Two scales are refused for the choice itself: the message is about the selection, although
    // one of the files could not be read as a scale either.
    EXPECT_EQ (row->loadFiles ({ broken, other }),
               "Choose one scale (.scl) and at most one keyboard map (.kbm).");
    EXPECT_EQ (row->loadFiles ({ folder.get().getChildFile ("gone.scl") }),
               "gone.scl does not exist");

    // Checked after all three failures, so none of them may have changed the label or the scale in
    // use.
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

    // The row ends at x = 1000 and y = 708. Moving it means finding room again among the controls
    // checked below.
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
        // A nested control's own bounds are relative to its parent, so they are converted to the
        // panel's coordinates before the comparison.
        const auto bounds = editortest::boundsInPanel (panel, *other);
        // A child that covers the whole panel would overlap the row by design, so it is left out.
        if (bounds == panel.getLocalBounds())
            continue;
        EXPECT_FALSE (bounds.intersects (row->getBounds()))
            << other->getComponentID() << " " << bounds.toString();
    }
}

TEST (TuningRow, ShowsTheScaleAndTheKeyboardMapInTheRowAndItsTooltip)
{
    TempDataFolder folder;
    FmSynthAudioProcessor processor;
    VelmoraEditorContent panel (processor);
    auto* row = editortest::child<TuningRow> (panel, "tuningRow");
    ASSERT_NE (row, nullptr);

    const auto scl = write (folder.get(), "just.scl", kJustMajor);
    const auto kbm = write (folder.get(), "a432.kbm", kMapAt432);
    // Key 62 is D4 and plays the first degree; key 70 is A#4 and is the reference at 455.5 Hz.
    // Both differ from the other map, so note names fixed to C4 or A4 would fail.
    const auto shifted = write (folder.get(), "shift.kbm", "0\n0\n127\n62\n70\n455.5\n0\n");

    const struct
    {
        const char* what;
        juce::Array<juce::File> files; // empty: Reset
        const char* text;
        std::vector<const char*> inTooltip;
    } cases[] = {
        { "standard tuning",
          {},
          "Standard (12-tone equal, A = 440 Hz)",
          { "A4 = 440 Hz", ".kbm" } },
        { "a scale and a map",
          { scl, kbm },
          "Just major, map A4 = 432 Hz",
          { "Scale: Just major (7 notes per period)", "Keyboard map: A4 = 432 Hz (key 69)",
            "C4 plays the first degree" } },
        { "a map alone on standard tuning",
          { kbm },
          "12-tone equal temperament, map A4 = 432 Hz",
          { "12-tone equal temperament (12 notes", "A4 = 432 Hz" } },
        { "a scale alone", { scl }, "Just major", { "Keyboard map: none" } },
        { "a map with another reference",
          { shifted },
          "Just major, map A#4 = 455.5 Hz",
          { "A#4 = 455.5 Hz (key 70)", "D4 plays the first degree" } },
    };

    // The cases share one panel and run in order, each starting from the tuning the last one left.
    // "a scale alone" must drop the map of the case before it, and the final map lands on the
    // scale loaded there, hence "Just major" in its text. Reordering them changes the expected
    // results.
    for (const auto& c : cases)
    {
        // Standard tuning, and a map alone that goes onto it, start from a reset.
        if (c.files.isEmpty() || (c.files.size() == 1 && c.files[0] == kbm))
            row->getResetButton().triggerClick();

        // Lets a posted Reset click take effect before the files are loaded; handled later, it
        // would undo the load.
        editortest::pumpMessages (20);

        if (!c.files.isEmpty())
        {
            ASSERT_EQ (row->loadFiles (c.files), "") << c.what;
        }

        // The panel's tick is run by hand, so the label and tooltip are read as they stand after a
        // refresh, not just after the load.
        panel.timerCallback();
        EXPECT_EQ (row->getDescriptionLabel().getText(), c.text) << c.what;

        const auto tooltip = row->getDescriptionLabel().getTooltip();
        for (const auto* part : c.inTooltip)
            EXPECT_TRUE (tooltip.contains (part)) << c.what << ": " << tooltip;
    }
}

TEST (TuningRow, TheFileChooserOpensWhereTheLastFileWasPicked)
{
    TempDataFolder folder;
    FmSynthAudioProcessor processor;
    const auto scales = folder.get().getChildFile ("scales");
    const auto maps = folder.get().getChildFile ("maps");
    const auto gone = folder.get().getChildFile ("gone");
    for (const auto& f : { scales, maps, gone })
        ASSERT_TRUE (f.createDirectory().wasOk());

    const auto scl = write (scales, "just.scl", kJustMajor);
    const auto kbm = write (maps, "a432.kbm", kMapAt432);
    // This file loads normally. Its folder is deleted only afterwards, so the remembered place is
    // valid when stored and missing when the chooser asks for it.
    const auto lost = write (gone, "lost.scl", kJustMajor);

    const struct
    {
        const char* what;
        juce::File picked;
        bool removeFolderAfterwards;
        juce::File expected;
    } cases[] = {
        { "a scale", scl, false, scales },
        { "then a map elsewhere", kbm, false, maps },
        { "a folder removed since", lost, true,
          juce::File::getSpecialLocation (juce::File::userHomeDirectory) },
    };

    // The order matters: the second case shows that a map's folder replaces the scale's, so the
    // last file picked counts, whatever its kind.
    for (const auto& c : cases)
    {
        // A new panel each time: the folder outlives the editor.
        VelmoraEditorContent panel (processor);
        auto* row = editortest::child<TuningRow> (panel, "tuningRow");
        ASSERT_NE (row, nullptr);
        ASSERT_EQ (row->loadFiles ({ c.picked }), "") << c.what;

        if (c.removeFolderAfterwards)
        {
            ASSERT_TRUE (c.picked.getParentDirectory().deleteRecursively());
        }

        // The start folder is asked of the class, not of a row. When the remembered folder no
        // longer exists, the home directory is expected instead.
        EXPECT_EQ (TuningRow::chooserStartFolder(), c.expected) << c.what;
    }
}

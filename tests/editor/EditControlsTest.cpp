// The panel's editing controls: Undo and Redo (buttons and keys) over knob
// drags, choices and preset recalls, the A/B buttons, the right-click menu's
// MIDI learn, and a history that outlives the panel.

#include "editor/VelmoraEditorContent.h"

#include "EditorTestSupport.h"
#include "support/TempDataFolder.h"
#include "widgets/WidgetTestSupport.h"

#include <memory>

using editortest::child;
using editortest::pumpMessages;

namespace
{
// Each test gets its own processor, data folder and panel. The panel is held by pointer so that a
// test can close it and open another on the same processor.
class EditControls : public testing::Test
{
protected:
    void SetUp() override
    {
        // prepareToPlay does not itself record the rate and block size in the base class, so they
        // are set first, as a host does.
        processor->setRateAndBufferSizeDetails (48000.0, 128);
        processor->prepareToPlay (48000.0, 128);
        open();
    }

    // The new panel is constructed before the assignment destroys the old one, so a test that
    // needs the old panel gone first must reset it itself.
    void open() { panel = std::make_unique<VelmoraEditorContent> (*processor); }

    juce::TextButton& button (const char* id) { return *child<juce::TextButton> (*panel, id); }
    juce::Slider& slider (const char* id) { return *child<juce::Slider> (*panel, id); }
    juce::ComboBox& combo (const char* id) { return *child<juce::ComboBox> (*panel, id); }

    void click (const char* id)
    {
        // The click is only posted, so messages must be pumped before its effect can be checked.
        button (id).triggerClick();
        pumpMessages (20);
    }

    // A mouse drag on the knob: one drag notification around many values.
    void drag (const char* id, double to)
    {
        auto& s = slider (id);
        // Announces the start of a drag here and its end when the function returns, so the history
        // can take the 30 values in between as one step.
        const juce::Slider::ScopedDragNotification dragging (s);
        const double from = s.getValue();

        // Moves in equal parts and arrives at the target with i = 30. From 18000 to 500, each step
        // asks for about 583 less.
        for (int i = 1; i <= 30; ++i)
            s.setValue (from + (to - from) * i / 30.0, juce::sendNotificationSync);
    }

    // Returns whether the panel used the key; false means the key is passed on.
    bool press (int key, juce::ModifierKeys mods)
    {
        return panel->keyPressed (juce::KeyPress (key, mods, 0));
    }

    float plain (const char* id) { return editortest::getPlain (*processor, id); }

    // The order of these members matters, as they are destroyed in reverse: the panel goes before
    // the processor it refers to, and the data folder goes last.
    TempDataFolder dataFolder;
    std::unique_ptr<FmSynthAudioProcessor> processor = std::make_unique<FmSynthAudioProcessor>();
    std::unique_ptr<VelmoraEditorContent> panel;
};

// JUCE's command modifier is Ctrl on Windows and Linux and Cmd on macOS.
const auto kCtrl = juce::ModifierKeys (juce::ModifierKeys::commandModifier);
const auto kCtrlShift =
    juce::ModifierKeys (juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier);
} // namespace

TEST_F (EditControls, UndoAndRedoADragAChoiceAndARecallByButtonsAndKeys)
{
    EXPECT_FALSE (button ("undoButton").isEnabled());
    EXPECT_FALSE (button ("redoButton").isEnabled());

    drag ("filter_cutoff", 500.0);
    combo ("filter_type").setSelectedId (2, juce::sendNotificationSync);
    combo ("presetCombo").setSelectedId (21, juce::sendNotificationSync); // factory preset 20
    ASSERT_EQ (processor->getCurrentPresetIndex(), 20);
    // One step per gesture: the drag with its 30 values, the choice, and the recall with all the
    // parameters it sets.
    ASSERT_EQ (processor->getEditHistory().getNumUndoSteps(), 3);
    // Kept so that the last redo can be checked against what the preset really loaded.
    const float presetCutoff = plain ("filter_cutoff");
    pumpMessages (150); // the timer enables the buttons
    EXPECT_TRUE (button ("undoButton").isEnabled());

    // The recall, the choice, then the whole drag at once.
    click ("undoButton");
    // No preset was loaded before the recall, which is index -1 in the processor and item ID 0 in
    // the box.
    EXPECT_EQ (processor->getCurrentPresetIndex(), -1);
    EXPECT_EQ (combo ("presetCombo").getSelectedId(), 0);
    EXPECT_EQ (plain ("filter_type"), 1.0f);
    EXPECT_EQ (plain ("filter_cutoff"), 500.0f);

    EXPECT_TRUE (press ('z', kCtrl));
    EXPECT_EQ (plain ("filter_type"), 0.0f);
    EXPECT_EQ (combo ("filter_type").getSelectedId(), 1);

    EXPECT_TRUE (press ('z', kCtrl));
    EXPECT_EQ (plain ("filter_cutoff"), 18000.0f);
    // No message is pumped after the key, so the undo itself must have refreshed both buttons
    // without waiting for the timer.
    EXPECT_FALSE (button ("undoButton").isEnabled());
    EXPECT_TRUE (button ("redoButton").isEnabled());

    // Ctrl+Shift+Z, Ctrl+Y and the button all redo.
    EXPECT_TRUE (press ('Z', kCtrlShift));
    // Redo runs in the original order: the drag, the choice, then the recall.
    EXPECT_EQ (plain ("filter_cutoff"), 500.0f);
    EXPECT_TRUE (press ('y', kCtrl));
    EXPECT_EQ (plain ("filter_type"), 1.0f);
    click ("redoButton");
    EXPECT_EQ (processor->getCurrentPresetIndex(), 20);
    EXPECT_EQ (combo ("presetCombo").getSelectedId(), 21);
    EXPECT_EQ (plain ("filter_cutoff"), presetCutoff);
    EXPECT_FALSE (button ("redoButton").isEnabled());

    // Keys without Ctrl are left to others.
    EXPECT_FALSE (press ('z', juce::ModifierKeys()));
}

TEST_F (EditControls, TheHistoryOutlivesThePanel)
{
    drag ("rev_mix", 0.6);
    // Destroys the panel completely before the next one is built, so nothing of the history can
    // survive inside it.
    panel.reset();
    open();

    // Gives the new panel's timer time to enable the button from the processor's history.
    pumpMessages (150);
    EXPECT_TRUE (button ("undoButton").isEnabled());
    click ("undoButton");
    EXPECT_EQ (plain ("rev_mix"), 0.0f);
    EXPECT_EQ (slider ("rev_mix").getValue(), 0.0);
}

TEST_F (EditControls, TheAbButtonsToggleAndCopy)
{
    const auto arrow = juce::String::charToString (0x2192);
    EXPECT_EQ (button ("abButton").getButtonText(), "A/B: A");
    EXPECT_EQ (button ("copyAbButton").getButtonText(), "Copy A" + arrow + "B");

    drag ("macro_body", 0.9);
    // Read back from the parameter instead of assuming 0.9, so that rounding does not disturb the
    // exact comparisons below.
    const float bodyA = plain ("macro_body");
    click ("abButton");
    EXPECT_EQ (button ("abButton").getButtonText(), "A/B: B");
    EXPECT_EQ (button ("copyAbButton").getButtonText(), "Copy B" + arrow + "A");

    drag ("macro_body", 0.1);
    const float bodyB = plain ("macro_body");
    // Returns to A, which must have kept its value while B was being edited.
    click ("abButton");
    EXPECT_EQ (plain ("macro_body"), bodyA);
    EXPECT_EQ (slider ("macro_body").getValue(), (double) bodyA);

    click ("copyAbButton"); // A over B
    // Switches to B, which now has to show A's value instead of its own 0.1.
    click ("abButton");
    EXPECT_EQ (plain ("macro_body"), bodyA);
    // Shows that A and B did differ before the copy, without which the check above would mean
    // nothing.
    EXPECT_NE (bodyA, bodyB);
}

TEST_F (EditControls, TheRightClickMenuLearnsAndForgetsAController)
{
    const auto itemTexts = [this] (const char* id)
    {
        std::vector<std::pair<juce::String, bool>> items;
        // Held in a variable because the iterator walks this menu and needs it to stay alive.
        const auto menu = panel->makeParameterMenu (id);
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            items.emplace_back (it.getItem().text, it.getItem().isEnabled);
        return items;
    };

    using Items = std::vector<std::pair<juce::String, bool>>;
    // Forgetting is disabled as long as the parameter has no controller.
    EXPECT_EQ (itemTexts ("op1_level"),
               (Items { { "Learn MIDI CC", true }, { "Forget MIDI CC", false } }));

    // Passes the chosen item straight to the handler, so no menu has to be opened.
    panel->handleParameterMenuResult ("op1_level", VelmoraEditorContent::learnItem);
    EXPECT_EQ (processor->getMidiLearn().getLearningParameter(),
               processor->getParameterIndex ("op1_level"));

    juce::AudioBuffer<float> buffer (2, 128);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 16, 0), 0);
    processor->processBlock (buffer, midi);
    // The controller arrives in the audio block, and the pump lets its effect reach the parameter
    // and the slider.
    pumpMessages (100);

    EXPECT_EQ (plain ("op1_level"), 0.0f);
    EXPECT_EQ (slider ("op1_level").getValue(), 0.0);
    EXPECT_EQ (itemTexts ("op1_level"),
               (Items { { "Learn MIDI CC", true }, { "Forget MIDI CC 16", true } }));

    // Works the same for a choice; forgetting leaves the other mapping alone.
    panel->handleParameterMenuResult ("lfo_wave", VelmoraEditorContent::learnItem);
    panel->handleParameterMenuResult ("lfo_wave", VelmoraEditorContent::learnItem); // cancels
    EXPECT_EQ (processor->getMidiLearn().getLearningParameter(), -1);

    // Removes the mapping to controller 16, after which the lookup gives -1 for "none".
    panel->handleParameterMenuResult ("op1_level", VelmoraEditorContent::forgetItem);
    EXPECT_EQ (processor->getMidiLearn().getController (processor->getParameterIndex ("op1_level")),
               -1);
}

TEST_F (EditControls, TheButtonsSitInTheirStripAndCoverNoOtherControl)
{
    const juce::Rectangle<int> strip (20, 196, 280, 40);
    const char* ids[] = { "undoButton", "redoButton", "abButton", "copyAbButton" };

    for (const auto* id : ids)
    {
        const auto bounds = button (id).getBounds();
        EXPECT_TRUE (strip.contains (bounds)) << id;

        for (auto* other : editortest::panelControls (*panel))
        {
            // Leaves out the button itself, which would always overlap, and hidden components,
            // which cover nothing.
            if (other != &button (id) && other->isVisible())
            {
                EXPECT_FALSE (editortest::boundsInPanel (*panel, *other).intersects (bounds))
                    << id << " covers " << other->getComponentID();
            }
        }
    }
}

TEST_F (EditControls, AWaitingLearnShowsOnItsControlUntilItEndsOrIsCancelled)
{
    auto& level = slider ("op1_level");
    const auto* label = editortest::findControl (*panel, "op1_level.label");
    ASSERT_NE (label, nullptr);
    const auto& highlight = panel->getLearnHighlight();

    // Two ways to cancel and one to finish. The learning case must come last: its mapping to
    // controller 21 stays, and the tooltip check would then fail for a cancelled case after it.
    const struct
    {
        const char* what;
        std::function<void()> end;
        bool learned;
    } cases[] = {
        { "Escape", [&] { panel->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); },
          false },
        { "a click on the control",
          [&]
          {
              level.mouseDown (widgettest::mouseAt (level, { 48.0f, 30.0f }));
              level.mouseUp (widgettest::mouseAt (level, { 48.0f, 30.0f }));
          },
          false },
        { "a controller moved",
          [&]
          {
              juce::AudioBuffer<float> buffer (2, 128);
              juce::MidiBuffer midi;
              midi.addEvent (juce::MidiMessage::controllerEvent (1, 21, 64), 0);
              processor->processBlock (buffer, midi);
              pumpMessages (100);
          },
          true },
    };

    for (const auto& c : cases)
    {
        panel->handleParameterMenuResult ("op1_level", VelmoraEditorContent::learnItem);
        // The tick shows the waiting state on the control; the second tick below takes it away
        // again.
        panel->timerCallback();

        EXPECT_TRUE (highlight.isVisible()) << c.what;
        // The highlight has to enclose the slider and its label together.
        EXPECT_TRUE (highlight.getBounds().contains (level.getBounds())) << c.what;
        EXPECT_TRUE (highlight.getBounds().contains (label->getBounds())) << c.what;
        EXPECT_TRUE (level.getTooltip().contains ("waiting for a controller")) << c.what;

        const auto valueBefore = level.getValue();
        c.end();
        panel->timerCallback();

        EXPECT_FALSE (highlight.isVisible()) << c.what;
        EXPECT_EQ (processor->getMidiLearn().getLearningParameter(), -1) << c.what;
        EXPECT_EQ (level.getTooltip().contains ("Follows MIDI CC 21"), c.learned) << c.what;

        // Left out for the learned case, where the moved controller may change the value.
        if (!c.learned)
        {
            EXPECT_EQ (level.getValue(), valueBefore) << c.what << ": the click only cancels";
        }
    }
}

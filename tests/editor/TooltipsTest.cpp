// Every control of the editor has a tooltip: each parameter control of the control
// table (on every operator's page) says what it does and its range or choices,
// and the other controls say what they do.

#include "editor/ControlTable.h"
#include "editor/ControlTooltips.h"
#include "editor/FmSynthAudioProcessorEditor.h"

#include "EditorTestSupport.h"
#include "plugin/PluginProcessor.h"
#include "support/TempDataFolder.h"
#include "widgets/AlgorithmDiagram.h"

#include <gtest/gtest.h>

using editortest::child;
using editortest::findControl;

namespace
{
// A component that is no tooltip client gives an empty string, so the caller reports a failed
// expectation with the control's name instead of crashing on a null pointer.
juce::String tooltipOf (juce::Component& c)
{
    auto* client = dynamic_cast<juce::TooltipClient*> (&c);
    return client != nullptr ? client->getTooltip() : juce::String();
}

// Collects the controls whose ids are complete in the table. Those of the operator page are left
// out, because they hold only a suffix and need an operator number in front.
std::vector<controltable::Placement> tableRows()
{
    std::vector<controltable::Placement> rows { controltable::kMaster, controltable::kAlgorithm };
    rows.insert (rows.end(), controltable::kSectionControls.begin(),
                 controltable::kSectionControls.end());
    return rows;
}
} // namespace

TEST (Tooltips, EveryParameterControlSaysWhatItDoesAndItsRange)
{
    TempDataFolder folder;
    FmSynthAudioProcessor processor;
    FmSynthAudioProcessorEditor editor (processor);
    auto& panel = editor.getContent();

    // The ASSERT inside this lambda returns from the lambda only, so one missing control is
    // reported and the remaining ids are still checked.
    auto check = [&] (const juce::String& id)
    {
        auto* c = findControl (panel, id);
        ASSERT_NE (c, nullptr) << id;
        const auto tip = tooltipOf (*c);
        const auto what = controltooltips::describe (id);

        // This has to be checked separately: every string starts with an empty one, so the
        // startsWith checks would pass for a control that has no description.
        EXPECT_TRUE (what.isNotEmpty()) << id << ": no text in the tooltip table";
        EXPECT_TRUE (tip.startsWith (what)) << id << ": " << tip;

        // The kind of widget decides the wording: a combo box lists its choices, and any other
        // control gives a range. The leading line break requires that part to start a line of its
        // own.
        const bool isChoice = dynamic_cast<juce::ComboBox*> (c) != nullptr;
        EXPECT_TRUE (tip.contains (isChoice ? "\nChoices: " : "\nRange: ")) << id << ": " << tip;

        // Its label tells the same.
        if (auto* label = child<juce::Label> (panel, id + ".label"))
            EXPECT_TRUE (label->getTooltip().startsWith (what))
                << id << ": " << label->getTooltip();
        else
            ADD_FAILURE() << id << ": no label";
    };

    for (const auto& row : tableRows())
        check (row.parameterId);

    // The page has to be selected before its ids are looked up, since one page serves all four
    // operators. Index 0 selects the page whose ids begin with "op1_".
    for (int op = 0; op < 4; ++op)
    {
        panel.selectOperator (op);
        for (const auto& row : controltable::kOperatorPage)
            check ("op" + juce::String (op + 1) + "_" + row.suffix);
    }
}

TEST (Tooltips, RangesAndUnitsAreThoseTheKnobsShow)
{
    // The folder is declared before the processor so that it is still there when the processor is
    // destroyed, which happens in reverse order.
    TempDataFolder folder;
    FmSynthAudioProcessor processor;

    const struct
    {
        const char* id;
        const char* range;
    } cases[] = {
        { "op3_coarse", "Range: 0.25 to 16.00 (times the note's frequency)" },
        { "op1_fine", "Range: -100.0 cents to +100.0 cents" },
        { "op2_attack", "Range: 1 ms to 5.0 s" },
        { "filter_cutoff", "Range: 20 Hz to 20.0 kHz" },
        { "dly_time", "Range: 1 ms to 1.0 s" },
        { "pitch_depth", "Range: -24.0 st to +24.0 st" },
        { "macro_body", "(0.5 = neutral)" },
        { "op4_wave", "Choices: Sine, Triangle, Square, Saw" },
        { "filter_type", "Choices: Off, Lowpass, Highpass" },
    };

    // No editor is built here: the text comes straight from tooltipFor and the processor's
    // parameter. Each entry is only a part of the tooltip, so the description in front of it may
    // be reworded freely.
    for (const auto& c : cases)
    {
        const auto tip = controltooltips::tooltipFor (
            c.id,
            dynamic_cast<juce::RangedAudioParameter*> (processor.getApvts().getParameter (c.id)));
        EXPECT_TRUE (tip.contains (c.range)) << c.id << ": " << tip;
    }

    // A control without a text of its own still names its parameter and range.
    EXPECT_TRUE (
        controltooltips::tooltipFor ("bend_range").startsWith ("Pitch Bend Range\nRange: 0 to 12"))
        << controltooltips::tooltipFor ("bend_range");
}

// Covers what the table-driven test above doesn't reach: buttons, wheels, the keyboard, the preset
// bar and the tuning row, each by one telling fragment. The match is case-sensitive, so "standard
// tuning" and "Standard tuning" are different expectations.
TEST (Tooltips, EveryOtherControlHasOne)
{
    TempDataFolder folder;
    FmSynthAudioProcessor processor;
    FmSynthAudioProcessorEditor editor (processor);

    const struct
    {
        const char* id;
        const char* contains;
    } cases[] = {
        { "smallerButton", "Smaller window" },
        { "biggerButton", "Bigger window" },
        { "presetCombo", "Choose a preset" },
        { "prevButton", "Previous preset" },
        { "nextButton", "Next preset" },
        { "favoriteButton", "favourite" },
        { "saveButton", "Save" },
        { "deleteButton", "Delete" },
        { "modifiedIndicator", "differs" },
        { "opButton1", "operator 1" },
        { "opButton4", "operator 4" },
        { "undoButton", "Undo" },
        { "redoButton", "Redo" },
        { "abButton", "A and B" },
        { "copyAbButton", "Copy" },
        { "keyboard", "play" },
        { "bendWheel", "Pitch bend" },
        { "modWheel", "Mod wheel" },
        { "qualityCombo", "4, 8 or 16 times" },
        { "tuningDescription", "Standard tuning" },
        { "tuningLoadButton", ".scl" },
        { "tuningResetButton", "standard tuning" },
    };

    for (const auto& c : cases)
    {
        // The search starts at the editor, not at its content panel as above, so a control placed
        // outside the panel is found as well.
        auto* component = findControl (editor, c.id);
        ASSERT_NE (component, nullptr) << c.id;
        EXPECT_TRUE (tooltipOf (*component).contains (c.contains))
            << c.id << ": \"" << tooltipOf (*component) << "\"";
    }

    // The quality menu offers several factors, so its text must not also promise a fixed one. The
    // pointer needs no check here, because the loop has already asserted that this control exists.
    EXPECT_FALSE (tooltipOf (*findControl (editor, "qualityCombo")).contains ("four times"));
}

TEST (Tooltips, EachAlgorithmNodeNamesItsOperatorAndRole)
{
    TempDataFolder folder;
    FmSynthAudioProcessor processor;
    VelmoraEditorContent panel (processor);
    auto& diagram = *child<AlgorithmDiagram> (panel, "algorithmDiagram");

    // The index counts from 0, so 1 is the algorithm shown as number 2. It is a plain chain, which
    // gives each operator a single, different role to name.
    diagram.setAlgorithm (1); // "2: 4 > 3 > 2 > 1"
    // The panel is never painted in this test, so the layout is requested directly before the node
    // centres are read.
    diagram.layoutNodes();

    const char* expected[] = {
        "Operator 1, a carrier: it is heard",
        "Operator 2, a modulator of operator 1",
        "Operator 3, a modulator of operator 2",
        "Operator 4, a modulator of operator 3",
    };

    // Asking at a node's centre tests the lookup by position along with the text: index 0 must hit
    // the node of operator 1.
    for (int op = 0; op < 4; ++op)
        EXPECT_TRUE (diagram.tooltipAt (diagram.getNodeCentre (op)).startsWith (expected[op]))
            << diagram.tooltipAt (diagram.getNodeCentre (op));

    // A point near the corner lies on no node and must give the general hint instead of an
    // operator's role.
    EXPECT_TRUE (diagram.tooltipAt ({ 2.0f, 2.0f }).contains ("Click a node"));
}

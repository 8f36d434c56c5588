// The editing controls of VelmoraEditorContent: Undo, Redo, "A/B" and the
// copy between the comparison slots (under the operator buttons), their keys,
// and the right-click menu of every parameter control for MIDI learn. The
// history, the slots and the mappings are the processor's; the panel only
// calls them and shows their state.

#include "editor/VelmoraEditorContent.h"

#include "editor/ControlTooltips.h"
#include "plugin/PluginProcessor.h"

#include <tuple>

namespace
{
// "A→B" or "B→A": the copy's direction, from the current slot to the other.
juce::String copyText (int current)
{
    // The arrow is built from its code point, so it does not depend on the encoding the compiler
    // assumes for this file. Slot 0 gives "Copy A→B"; any other value counts as B.
    const auto arrow = juce::String::charToString (0x2192);
    return current == 0 ? "Copy A" + arrow + "B" : "Copy B" + arrow + "A";
}
} // namespace

void VelmoraEditorContent::wireEditControls()
{
    // Each row holds the button, its component ID, its first text, and one string used both as the
    // accessible title and as the tooltip.
    const std::tuple<juce::TextButton*, const char*, const char*, const char*> buttons[] = {
        { &undoButton, "undoButton", "Undo", "Undo (Ctrl+Z)" },
        { &redoButton, "redoButton", "Redo", "Redo (Ctrl+Shift+Z)" },
        { &abButton, "abButton", "A/B", "Switch between the sounds A and B" },
        { &copyAbButton, "copyAbButton", "Copy", "Copy the current sound over the other" },
    };

    for (const auto& [button, id, text, title] : buttons)
    {
        button->setComponentID (id);
        button->setButtonText (text);
        button->setTitle (title);
        button->setTooltip (title);
        addAndMakeVisible (*button);
    }

    undoButton.onClick = [this] { undoEdit(); };
    redoButton.onClick = [this] { redoEdit(); };
    abButton.onClick = [this] { toggleAbCompare(); };
    copyAbButton.onClick = [this] { copyAbCompare(); };

    // The keys reach the panel whenever the editor has the focus.
    setWantsKeyboardFocus (true);

    // Comes after the loop because it replaces the first texts "A/B" and "Copy" with ones that
    // name the current slot, and greys Undo and Redo to match the history.
    updateEditButtons();
}

// Returning false lets JUCE offer the key to the parent component, so Escape is consumed only when
// it really ended a waiting learn.
bool VelmoraEditorContent::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
        return cancelMidiLearn();

    const auto mods = key.getModifiers();

    // The command modifier is Cmd on macOS and Ctrl elsewhere. Plain letters must pass, because
    // the window around the panel may play notes with them.
    if (!mods.isCommandDown() || mods.isAltDown())
        return false;

    // Lower-casing lets one comparison serve both "Z" and "z", whichever case the key code arrives
    // in; Shift is judged from the modifiers alone.
    const auto code = juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) key.getKeyCode());

    if (code == 'z' && !mods.isShiftDown())
    {
        // The key counts as handled even when there is nothing to undo, so it does not travel on
        // to the parent.
        undoEdit();
        return true;
    }

    // Redo has two shortcuts, Ctrl+Shift+Z and Ctrl+Y. Ctrl+Shift+Y matches neither and is passed
    // on.
    if ((code == 'z' && mods.isShiftDown()) || (code == 'y' && !mods.isShiftDown()))
    {
        redoEdit();
        return true;
    }

    return false;
}

// The panel is refreshed only when the history reports that a step was taken.
void VelmoraEditorContent::undoEdit()
{
    if (processorRef.getEditHistory().undo())
        refreshAfterSoundChange();
}

void VelmoraEditorContent::redoEdit()
{
    if (processorRef.getEditHistory().redo())
        refreshAfterSoundChange();
}

void VelmoraEditorContent::toggleAbCompare()
{
    processorRef.toggleAbCompare();
    refreshAfterSoundChange();
}

// The copy goes from the current slot to the other, so the buttons are updated without the full
// refresh that undo, redo and the A/B switch need.
void VelmoraEditorContent::copyAbCompare()
{
    processorRef.copyAbCompare();
    updateEditButtons();
}

void VelmoraEditorContent::refreshAfterSoundChange()
{
    presetBar->refresh();

    // The next timer tick pushes the algorithm to the diagram.
    lastAlgorithm = -1;
    updateEditButtons();
}

void VelmoraEditorContent::updateEditButtons()
{
    const auto& history = processorRef.getEditHistory();
    undoButton.setEnabled (history.canUndo());
    redoButton.setEnabled (history.canRedo());

    const int current = processorRef.getAbCompare().getCurrent();
    const auto abText = juce::String ("A/B: ") + (current == 0 ? "A" : "B");

    if (abButton.getButtonText() != abText)
        abButton.setButtonText (abText);

    const auto copy = copyText (current);

    if (copyAbButton.getButtonText() != copy)
        copyAbButton.setButtonText (copy);
}

//==============================================================================
juce::PopupMenu VelmoraEditorContent::makeParameterMenu (const juce::String& parameterID) const
{
    const int index = processorRef.getParameterIndex (parameterID);
    const auto& learn = processorRef.getMidiLearn();
    // The index test matters: an unknown parameter and "nothing is learning" are both negative, so
    // comparing alone could show an unknown parameter as waiting.
    const bool waiting = index >= 0 && learn.getLearningParameter() == index;
    const int controller = learn.getController (index);

    juce::PopupMenu menu;
    menu.addItem (learnItem, waiting ? "Learn MIDI CC (move a controller...)" : "Learn MIDI CC",
                  index >= 0, waiting);
    // Controller 0 is a valid mapping, hence ">= 0". With controller 74 the entry reads "Forget
    // MIDI CC 74"; without a mapping it is greyed.
    menu.addItem (forgetItem,
                  controller >= 0 ? "Forget MIDI CC " + juce::String (controller)
                                  : juce::String ("Forget MIDI CC"),
                  controller >= 0);
    return menu;
}

// JUCE reports 0 when a menu is dismissed without a choice; that changes no mapping and only
// updates the highlight.
void VelmoraEditorContent::handleParameterMenuResult (const juce::String& parameterID, int result)
{
    const int index = processorRef.getParameterIndex (parameterID);
    auto& learn = processorRef.getMidiLearn();

    if (index < 0)
        return;

    if (result == learnItem)
    {
        // Choosing it again while waiting stops waiting.
        if (learn.getLearningParameter() == index)
            learn.cancelLearning();
        else
            learn.startLearning (index);
    }
    else if (result == forgetItem)
    {
        learn.forgetParameter (index);
    }

    updateLearnHighlight();
}

bool VelmoraEditorContent::cancelMidiLearn()
{
    auto& learn = processorRef.getMidiLearn();

    if (learn.getLearningParameter() < 0)
        return false;

    learn.cancelLearning();
    updateLearnHighlight();
    return true;
}

// A learn waiting for a different parameter is left running, and the result is then false.
bool VelmoraEditorContent::cancelMidiLearnOf (const juce::String& parameterID)
{
    const int index = processorRef.getParameterIndex (parameterID);

    if (index < 0 || processorRef.getMidiLearn().getLearningParameter() != index)
        return false;

    return cancelMidiLearn();
}

void VelmoraEditorContent::updateLearnHighlight()
{
    const int learning = processorRef.getMidiLearn().getLearningParameter();
    juce::Rectangle<int> area;

    if (learning >= 0)
    {
        // The learning index counts positions in the processor's parameter list. If the cast gives
        // null, no child matches and the highlight is hidden.
        const auto* parameter =
            dynamic_cast<juce::RangedAudioParameter*> (processorRef.getParameters()[learning]);
        juce::Component* control = nullptr;
        juce::Component* label = nullptr;

        // Controls are found by component ID: the parameter's ID for the control, the same plus
        // ".label" for its caption. Changing either naming scheme would lose the highlight.
        for (auto* child : getChildren())
        {
            if (parameter != nullptr && child->isVisible() &&
                child->getComponentID() == parameter->paramID)
                control = child;
            if (parameter != nullptr && child->isVisible() &&
                child->getComponentID() == parameter->paramID + ".label")
                label = child;
        }

        // A control of an operator page not shown has nothing to mark.
        if (control != nullptr)
        {
            // The mark covers control and caption together: a control at y 40, 50 high, with a
            // caption at y 24, 16 high, gives an area from y 24 to 90.
            area = control->getBounds();
            if (label != nullptr)
            {
                area = area.getUnion (label->getBounds());
                learnHighlight.setCaptionHeight (label->getHeight());
            }
        }
    }

    // The area is compared too, because the same learn can gain or lose its visible control while
    // it waits.
    if (learning == highlightedLearn && area == highlightArea)
        return;

    highlightedLearn = learning;
    highlightArea = area;
    learnHighlight.setBounds (area.expanded (2));
    // Tested on the unexpanded area, since an empty one expanded by 2 would already measure 4 x 4.
    learnHighlight.setVisible (!area.isEmpty());
    // False raises the highlight above the controls without taking the keyboard focus.
    learnHighlight.toFront (false);
}

juce::String VelmoraEditorContent::parameterTooltip (const juce::String& parameterID) const
{
    auto text = controltooltips::tooltipFor (
        parameterID, dynamic_cast<juce::RangedAudioParameter*> (
                         processorRef.getApvts().getParameter (parameterID)));
    const int index = processorRef.getParameterIndex (parameterID);
    const auto& learn = processorRef.getMidiLearn();

    // A waiting learn takes precedence over an existing mapping. An unknown parameter yields
    // controller -1 and so falls through to the last text.
    if (index >= 0 && learn.getLearningParameter() == index)
        text << "\nMIDI learn: waiting for a controller to move (Escape or a click cancels)";
    else if (const int controller = index >= 0 ? learn.getController (index) : -1; controller >= 0)
        text << "\nFollows MIDI CC " << controller << " (right-click to forget it)";
    else
        text << "\nRight-click to learn a MIDI controller";

    return text;
}

void VelmoraEditorContent::showParameterMenu (const juce::String& parameterID,
                                              juce::Component& target)
{
    // The menu is asynchronous and may outlive the panel. The safe pointer turns null in that
    // case, and the ID is captured by value because the caller's string may be gone.
    juce::Component::SafePointer<VelmoraEditorContent> safeThis (this);

    makeParameterMenu (parameterID)
        .showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&target),
                        [safeThis, parameterID] (int result)
                        {
                            if (safeThis != nullptr)
                                safeThis->handleParameterMenuResult (parameterID, result);
                        });
}

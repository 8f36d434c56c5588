#include "editor/PresetNameDialog.h"

PresetNameDialog::PresetNameDialog (const juce::String& initialName,
                                    juce::Component* associatedComponent)
    : juce::AlertWindow ("Save Preset", "Name your preset:", juce::MessageBoxIconType::QuestionIcon,
                         associatedComponent)
{
    addTextEditor (kFieldName, initialName, "Preset name:", false);
    addButton ("Save", 1, juce::KeyPress (juce::KeyPress::returnKey));
    addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    for (auto* child : getChildren())
    {
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
        {
            // When the window manager focuses the dialog, JUCE gives the focus to the
            // first child that wants it: that must be the field, not a button. The
            // buttons still answer their keys, which the field passes on to the dialog.
            button->setWantsKeyboardFocus (false);

            // The alert window closes on any of its buttons; Save (and Return, its
            // shortcut) checks the name first.
            if (button->getButtonText() == "Save")
                button->onClick = [this] { save(); };
        }
    }
}

juce::String PresetNameDialog::nameNeededMessage()
{
    return "Type a name for the preset first: it is saved under that name.";
}

juce::String PresetNameDialog::getTypedName() const
{
    return getTextEditorContents (kFieldName).trim();
}

juce::TextEditor& PresetNameDialog::getNameField()
{
    return *getTextEditor (kFieldName);
}

void PresetNameDialog::focusNameField()
{
    auto& field = getNameField();
    field.grabKeyboardFocus();
    field.selectAll();
}

void PresetNameDialog::focusGained (FocusChangeType)
{
    // A window that gets the focus from the window manager first focuses itself,
    // not the child that asked for the focus before the window was on the screen.
    if (isShowing())
        focusNameField();
}

void PresetNameDialog::save()
{
    if (getTypedName().isEmpty())
    {
        setMessage (nameNeededMessage());
        focusNameField();
        return;
    }

    exitModalState (1);
}

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The Save dialog: "Name your preset:" with one name field, "Save" (Return) and
// "Cancel" (Escape). The field has the keyboard focus whenever the dialog has it,
// so typing goes into the name as soon as the window manager gives the dialog the
// focus, without a click into the field first. "Save" with an empty name (after
// trimming) keeps the dialog open and says that a name is needed; otherwise the
// dialog closes with result 1, Cancel with result 0.
class PresetNameDialog : public juce::AlertWindow
{
public:
    PresetNameDialog (const juce::String& initialName, juce::Component* associatedComponent);

    static constexpr const char* kFieldName = "name";
    static juce::String nameNeededMessage();

    // The name as typed, trimmed of white space at both ends.
    juce::String getTypedName() const;
    juce::TextEditor& getNameField();

    // Gives the field the focus and selects its text, so typing replaces it.
    void focusNameField();

    void focusGained (FocusChangeType) override;

private:
    void save();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetNameDialog)
};

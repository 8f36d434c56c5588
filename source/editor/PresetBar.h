#pragma once

#include "editor/PresetNameBox.h"
#include "presets/PresetLibrary.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

class VelmoraLookAndFeel;

// The preset bar: the menu, "<" and ">", the star, Save, Delete and the "*"
// marker. It owns no preset data: it shows the library's presets and favourites
// and calls the library's operations. A recall goes through the recall callback
// (the processor's undoable recall), after which the bar calls onSoundChanged.
//
// The bar is transparent and lets clicks between its controls through. Its
// children carry the component IDs "presetLabel", "presetCombo", "prevButton",
// "nextButton", "favoriteButton", "saveButton", "deleteButton",
// "modifiedIndicator" and "browseButton"; the bar itself is "presetBar".
class PresetBar : public juce::Component
{
public:
    // Dialogs are styled by lookAndFeel and centred on dialogOwner (the panel).
    PresetBar (presets::PresetLibrary& library, std::function<void (int index)> recall,
               VelmoraLookAndFeel& lookAndFeel, juce::Component& dialogOwner);
    ~PresetBar() override;

    // Where the bar sits on the panel; the controls' offsets are relative to it.
    static constexpr int kX = 330;
    static constexpr int kY = 14;
    static constexpr int kWidth = 562;
    static constexpr int kHeight = 46;

    // Runs after every recall the bar makes.
    std::function<void()> onSoundChanged;

    // Runs after a user preset was saved.
    std::function<void()> onPresetSaved;

    // The "Browse" button and, from then on, a click on the preset's name call
    // browse (the panel opens its preset browser); until then the name opens the menu.
    void setBrowseAction (std::function<void()> browse);

    void resized() override;

    // A press on the preset menu, before it opens: the library reads the data
    // folder again when another instance changed it, and the menu is rebuilt.
    void mouseDown (const juce::MouseEvent& event) override;

    // Refills the preset menu from the library (favourites, factory groups,
    // user presets), selects the current preset and refreshes the bar.
    void rebuildPresetCombo();

    // Selects the current preset without a change notification and refreshes the
    // buttons and the marker (after the sound changed as a whole).
    void refresh();

    // Recalls a preset (an index of the shared preset index space) and refreshes the bar.
    void loadPreset (int index);

    // Recalls the previous (-1) or next (+1) preset in menu order, wrapping round.
    void stepPreset (int direction);

    void updatePresetButtons();
    void updateFavoriteButton();
    void updateModifiedIndicator();

    // The star button: stars or un-stars the current preset.
    void toggleCurrentFavorite();

    // The Delete button: asks, then deletes the current user preset.
    void confirmDeleteCurrentPreset();

    // The Save button: asks for a name, then saves under it.
    void showSavePresetDialog();

    // Saves under name, asking first when that would overwrite another preset's file.
    void saveUserPresetWithName (const juce::String& name);

    // Saves through the library; a failure shows a warning box.
    void finishSaveUserPreset (const juce::String& name);

    // The question dialog the bar is showing, or nullptr.
    juce::AlertWindow* getOpenDialog() const noexcept { return openDialog.getComponent(); }

private:
    void addStyled (juce::Component& control);

    // Shows a modal, asynchronous dialog that deletes itself when dismissed; onClose
    // runs with the result unless the bar has gone in the meantime.
    void showDialog (std::unique_ptr<juce::AlertWindow> dialog,
                     std::function<void (int result, juce::AlertWindow&)> onClose);
    std::unique_ptr<juce::AlertWindow> makeQuestion (const juce::String& title,
                                                     const juce::String& message,
                                                     const juce::String& confirmText);

    // The preset indexes in menu order without the favourites block: the factory
    // presets grouped by category (groups in order of first appearance), then the
    // user presets. The grouping is worked out from the categories each time.
    std::vector<int> getPresetMenuOrder() const;
    void addPresetMenuItem (const juce::String& text, int id);
    bool isUserPresetIndex (int index) const;
    juce::String getPresetItemText (int index) const;

    presets::PresetLibrary& library;
    std::function<void (int index)> recall;
    VelmoraLookAndFeel& dialogLookAndFeel;
    juce::Component& dialogOwner;

    juce::Label presetLabel;
    PresetNameBox presetCombo;
    juce::TextButton prevButton;
    juce::TextButton nextButton;
    juce::TextButton saveButton;
    juce::TextButton deleteButton;
    juce::Label modifiedIndicator;
    juce::TextButton favoriteButton;
    juce::TextButton browseButton;

    juce::Component::SafePointer<juce::AlertWindow> openDialog;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBar)
};

/*
 * Connects the preset controls to the library and turns their clicks into recalls, favourite
 * changes, saves and deletes. The menu and the step buttons both end in loadPreset, which calls
 * the recall callback, refreshes the bar and then reports the new sound. Changes to the presets or
 * favourites go through rebuildPresetCombo, which ends in refresh. Library indexes count the
 * factory presets first and the user presets after them, and a menu ID is the index plus one.
 * Dialogs are asynchronous, so the work continues in the callback given to showDialog. The
 * constructor leaves the menu empty until rebuildPresetCombo is called.
 */
#include "editor/PresetBar.h"

#include "editor/PresetFilter.h"
#include "editor/PresetNameDialog.h"
#include "presets/FactoryPresets.h"
#include "presets/PresetLabel.h"
#include "style/Fonts.h"
#include "style/Palette.h"
#include "style/VelmoraLookAndFeel.h"

#include <algorithm>
#include <tuple>

namespace
{
// Also the index of the first user preset, so subtracting it gives a position in the library's
// user list. If there were 40 factory presets, index 42 would be position 2 in that list.
constexpr int kNumFactory = presets::kNumFactoryPresets;

juce::String quoted (const juce::String& text)
{
    return "\"" + text + "\"";
}
} // namespace

// The library, the look-and-feel and the owner are kept as references, so all three must outlive
// the bar.
PresetBar::PresetBar (presets::PresetLibrary& presetLibrary,
                      std::function<void (int index)> recallPreset, VelmoraLookAndFeel& lookAndFeel,
                      juce::Component& owner)
    : library (presetLibrary)
    , recall (std::move (recallPreset))
    , dialogLookAndFeel (lookAndFeel)
    , dialogOwner (owner)
{
    setComponentID ("presetBar");
    // Clicks between the controls reach the panel underneath, as without a bar.
    setInterceptsMouseClicks (false, true);

    presetLabel.setComponentID ("presetLabel");
    presetLabel.setText ("Preset", juce::dontSendNotification);
    presetLabel.setFont (velmoraFont (11.0f, true));
    presetLabel.setColour (juce::Label::textColourId, palette::kHeading);
    addAndMakeVisible (presetLabel);

    presetCombo.setComponentID ("presetCombo");
    presetCombo.setTitle ("Preset");
    presetCombo.setTextWhenNothingSelected ("No preset");
    presetCombo.onChange = [this]
    {
        const int id = presetCombo.getSelectedId();

        // ComboBox reserves ID 0 for "nothing selected", which is why IDs start at 1: ID 1 recalls
        // index 0, and an emptied selection recalls nothing.
        if (id > 0)
            loadPreset (id - 1);
    };
    addStyled (presetCombo);
    // The menu opens after the press has been handled, so the bar can bring it
    // up to date first (mouseDown).
    presetCombo.addMouseListener (this, false);

    const std::tuple<juce::TextButton*, const char*, const char*, const char*> buttons[] = {
        { &prevButton, "prevButton", "<", "Previous preset" },
        { &nextButton, "nextButton", ">", "Next preset" },
        { &saveButton, "saveButton", "Save", "Save preset" },
        { &deleteButton, "deleteButton", "Delete", "Delete preset" },
        { &browseButton, "browseButton", "Browse", "Browse presets" },
    };

    for (const auto& [button, id, text, title] : buttons)
    {
        button->setComponentID (id);
        button->setButtonText (text);
        button->setTitle (title);
        addAndMakeVisible (*button);
    }

    prevButton.onClick = [this] { stepPreset (-1); };
    nextButton.onClick = [this] { stepPreset (1); };
    saveButton.onClick = [this] { showSavePresetDialog(); };
    deleteButton.onClick = [this] { confirmDeleteCurrentPreset(); };

    // The look-and-feel gives the button of this name its larger font.
    favoriteButton.setName ("favoriteButton");
    favoriteButton.setComponentID ("favoriteButton");
    favoriteButton.setTitle ("Favourite");
    favoriteButton.setButtonText (palette::kStarOutline);
    favoriteButton.onClick = [this] { toggleCurrentFavorite(); };
    addAndMakeVisible (favoriteButton);

    modifiedIndicator.setName ("modifiedIndicator");
    modifiedIndicator.setComponentID ("modifiedIndicator");
    modifiedIndicator.setTitle ("Preset modified");

    // SettableTooltipClient is the base that the combo box, the buttons and the label have in
    // common, so one loop can serve them all.
    const std::pair<juce::SettableTooltipClient*, const char*> tooltips[] = {
        { &presetCombo, "Choose a preset: your favourites first, then the factory sounds by "
                        "category, then your own presets" },
        { &prevButton, "Previous preset in the menu's order (wraps round)" },
        { &nextButton, "Next preset in the menu's order (wraps round)" },
        { &favoriteButton, "Star this preset as a favourite (favourites head the menu); click "
                           "again to un-star it" },
        { &saveButton, "Save the sound as a user preset under a name" },
        { &deleteButton, "Delete the current user preset (asks first; factory presets cannot be "
                         "deleted)" },
        { &browseButton, "Browse, search and filter the presets" },
        { &modifiedIndicator, "The sound differs from the preset as it was recalled or saved" },
    };

    for (const auto& [client, text] : tooltips)
        client->setTooltip (text);
    modifiedIndicator.setText ("*", juce::dontSendNotification);
    modifiedIndicator.setFont (velmoraFont (18.0f, true));
    modifiedIndicator.setColour (juce::Label::textColourId, palette::kSelectedRing);
    modifiedIndicator.setJustificationType (juce::Justification::centred);
    // Added without being made visible; updateModifiedIndicator shows it once the library reports
    // a modified preset.
    addChildComponent (modifiedIndicator);
}

PresetBar::~PresetBar()
{
    presetCombo.removeMouseListener (this);

    // A question still open would outlive the bar it reports to.
    if (auto* dialog = openDialog.getComponent())
        delete dialog;
}

void PresetBar::setBrowseAction (std::function<void()> browse)
{
    // Copied for the button first and moved into the combo box second; the other way round, the
    // button could be left with an empty function.
    browseButton.onClick = browse;
    presetCombo.onNameClicked = std::move (browse);
}

void PresetBar::addStyled (juce::Component& control)
{
    addAndMakeVisible (control);

    // A combo box's text is made by the look-and-feel in effect when the control is
    // built; the owner sends the bar a look-and-feel change once it is on the panel,
    // which reaches this control too.
    control.sendLookAndFeelChange();
}

void PresetBar::mouseDown (const juce::MouseEvent& event)
{
    // The component is tested first, so a press that did not land on the combo box never makes the
    // library look for changes. An unchanged library leaves the menu as it is.
    if (event.eventComponent == &presetCombo && library.refreshIfChanged())
        rebuildPresetCombo();
}

void PresetBar::resized()
{
    // Offsets from the bar's top-left corner (kX, kY on the panel).
    presetLabel.setBounds (0, 0, 70, 18);
    // Browse ends at x = 368 (302 + 66), flush with the right edge of the combo box below it (38 +
    // 330). The lower row keeps 6 pixels between neighbours up to Delete, and the marker ends at
    // 562, the bar's kWidth.
    browseButton.setBounds (302, 0, 66, 18);
    prevButton.setBounds (0, 20, 32, 26);
    presetCombo.setBounds (38, 20, 330, 26);
    nextButton.setBounds (374, 20, 32, 26);
    favoriteButton.setBounds (412, 20, 30, 26);
    saveButton.setBounds (448, 20, 40, 26);
    deleteButton.setBounds (494, 20, 44, 26);
    modifiedIndicator.setBounds (542, 20, 20, 26);
}

void PresetBar::refresh()
{
    const int current = library.getCurrentPresetIndex();
    const bool hasCurrent = current >= 0 && current < library.getNumPresets();
    // An index outside the library's range becomes ID 0, which clears the selection and shows "No
    // preset". The notification is suppressed because onChange would otherwise recall the preset
    // and discard unsaved edits.
    presetCombo.setSelectedId (hasCurrent ? current + 1 : 0, juce::dontSendNotification);

    updatePresetButtons();
    updateModifiedIndicator();
    updateFavoriteButton();
}

//==============================================================================
bool PresetBar::isUserPresetIndex (int index) const
{
    // Checks both ends of the user range, so callers may subtract kNumFactory and index the user
    // list once this returns true. A factory index or a negative one gives false.
    return index >= kNumFactory && index - kNumFactory < (int) library.getUserPresets().size();
}

// Expects a valid index and does no range check of its own; rebuildPresetCombo filters the
// favourites before calling it for that reason.
juce::String PresetBar::getPresetItemText (int index) const
{
    if (index >= kNumFactory)
        return presets::groupedPresetLabel (
            "User", library.getUserPresets()[(size_t) (index - kNumFactory)].name);

    return presets::factoryPresetLabel (presets::kFactoryPresets[(size_t) index]);
}

// Stepping and the menu's factory groups both take their order from here, which keeps the "<" and
// ">" buttons in line with what the menu shows.
std::vector<int> PresetBar::getPresetMenuOrder() const
{
    return PresetFilter::menuOrder (library);
}

void PresetBar::addPresetMenuItem (const juce::String& text, int id)
{
    // Straight into the menu: a favourite is listed twice under the same ID, which
    // ComboBox::addItem treats as a mistake. The combo box finds and selects items
    // in this menu all the same, the first one of an ID first.
    presetCombo.getRootMenu()->addItem (id, text);
}

void PresetBar::rebuildPresetCombo()
{
    // Cleared without a change notification: a posted change would arrive after the
    // rebuild has selected the current preset again and reload it, throwing away
    // any unsaved edits (after a star toggle, for instance).
    presetCombo.clear (juce::dontSendNotification);

    // The favourites block comes first, and its entries appear again in their own groups further
    // down under the same IDs.
    const auto favourites = library.getFavoriteIndices();

    // An index past the end of the user list is skipped, since getPresetItemText would read beyond
    // the list.
    for (int index : favourites)
        if (index < kNumFactory || isUserPresetIndex (index))
            addPresetMenuItem (palette::kStarFilled + " " + getPresetItemText (index), index + 1);

    // The menu drops a separator that would come first, so no favourite shown means
    // no separator shown.
    if (!favourites.empty())
        presetCombo.addSeparator();

    const char* previousCategory = nullptr;

    for (int index : getPresetMenuOrder())
    {
        // The factory presets come first in the menu order, so the first user index ends the
        // grouped part; user presets get their own block below.
        if (index >= kNumFactory)
            break;

        const char* category = presets::kFactoryPresets[(size_t) index].category;

        // Wrapping one side in juce::String compares the text of the categories, not the pointers.
        // The null check keeps a separator from being added before the first group. Categories A,
        // A, B give one separator, between the second and third items.
        if (previousCategory != nullptr && juce::String (category) != previousCategory)
            presetCombo.addSeparator();

        previousCategory = category;
        addPresetMenuItem (getPresetItemText (index), index + 1);
    }

    if (!library.getUserPresets().empty())
    {
        presetCombo.addSeparator();

        for (int i = kNumFactory; i < library.getNumPresets(); ++i)
            addPresetMenuItem (getPresetItemText (i), i + 1);
    }

    // Clearing the menu also dropped the selection, so refresh has to select the current preset
    // again, and it brings the buttons, the star and the marker up to date as well.
    refresh();
}

void PresetBar::loadPreset (int index)
{
    // An index outside the library is ignored: there is no recall, and onSoundChanged does not
    // run.
    if (index < 0 || index >= library.getNumPresets())
        return;

    recall (index);
    // Runs after the recall so that it reads the library's new current index, and before
    // onSoundChanged so that the listener finds the bar already up to date.
    refresh();

    if (onSoundChanged)
        onSoundChanged();
}

void PresetBar::stepPreset (int direction)
{
    const auto order = getPresetMenuOrder();
    const int n = (int) order.size();
    const auto found = std::find (order.begin(), order.end(), library.getCurrentPresetIndex());

    int target = 0;

    if (found != order.end())
    {
        const int position = (int) (found - order.begin());
        // Adding n keeps the left side of % from going negative, which in C++ would give a
        // negative remainder. With n = 40, stepping back from position 0 gives (40 - 1 + 0) % 40 =
        // 39, and stepping on from 39 gives (40 + 1 + 39) % 40 = 0.
        target = order[(size_t) ((n + direction + position) % n)];
    }
    else
    {
        // With no current preset in the order, ">" starts at the first preset and "<" at the last.
        target = direction >= 1 ? order.front() : order.back();
    }

    loadPreset (target);
}

//==============================================================================
void PresetBar::updatePresetButtons()
{
    // Factory presets lie below kNumFactory, so for them and for a negative index the button is
    // disabled.
    deleteButton.setEnabled (library.getCurrentPresetIndex() >= kNumFactory);
}

void PresetBar::updateFavoriteButton()
{
    const int i = library.getCurrentPresetIndex();

    if (i >= 0 && i < library.getNumPresets())
    {
        const bool starred = library.isFavorite (i);
        favoriteButton.setEnabled (true);
        favoriteButton.setButtonText (starred ? palette::kStarFilled : palette::kStarOutline);
        favoriteButton.setColour (juce::TextButton::textColourOffId,
                                  starred ? palette::kSelectedRing : palette::kHeading);
    }
    else
    {
        // With no valid current preset there is nothing to star, so the button goes back to a
        // plain outline and cannot be clicked.
        favoriteButton.setEnabled (false);
        favoriteButton.setButtonText (palette::kStarOutline);
        favoriteButton.setColour (juce::TextButton::textColourOffId, palette::kHeading);
    }
}

void PresetBar::updateModifiedIndicator()
{
    const bool modified = library.isCurrentPresetModified();

    if (modified != modifiedIndicator.isVisible())
        modifiedIndicator.setVisible (modified);
}

void PresetBar::toggleCurrentFavorite()
{
    const int i = library.getCurrentPresetIndex();

    if (i < 0)
        return;

    library.toggleFavorite (i);
    // A full rebuild is needed because the favourites block at the head of the menu gains or loses
    // an entry; the refresh at its end redraws the star.
    rebuildPresetCombo();
}

//==============================================================================
std::unique_ptr<juce::AlertWindow> PresetBar::makeQuestion (const juce::String& title,
                                                            const juce::String& message,
                                                            const juce::String& confirmText)
{
    auto dialog = std::make_unique<juce::AlertWindow> (
        title, message, juce::MessageBoxIconType::QuestionIcon, &dialogOwner);
    dialogLookAndFeel.adoptWindow (*dialog);
    // The second argument is the result passed to the dialog's callback: 1 confirms and 0 cancels.
    // Callers act only on 1, so a dismissal with any other result changes nothing.
    dialog->addButton (confirmText, 1, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    return dialog;
}

void PresetBar::showDialog (std::unique_ptr<juce::AlertWindow> dialog,
                            std::function<void (int, juce::AlertWindow&)> onClose)
{
    // Safe pointers become null when their component is deleted. The wrapper below tests both
    // before calling onClose, which is what allows the callers' callbacks to capture a plain this.
    juce::Component::SafePointer<PresetBar> bar (this);
    juce::Component::SafePointer<juce::AlertWindow> window (dialog.get());
    // Holds the latest dialog only. When the name dialog's callback opens the overwrite question,
    // this already points at the question by the time the name dialog is deleted.
    openDialog = window;

    // The modal manager owns the window from here and deletes it after the callback.
    dialog.release()->enterModalState (true,
                                       juce::ModalCallbackFunction::create (
                                           [bar, window, onClose = std::move (onClose)] (int result)
                                           {
                                               if (bar != nullptr && window != nullptr)
                                                   onClose (result, *window);
                                           }),
                                       true);
}

void PresetBar::confirmDeleteCurrentPreset()
{
    const int index = library.getCurrentPresetIndex();

    // Stops before any dialog is made when the current preset is a factory one or there is none;
    // past this point the subtraction below gives a valid position.
    if (!isUserPresetIndex (index))
        return;

    const auto& name = library.getUserPresets()[(size_t) (index - kNumFactory)].name;

    showDialog (makeQuestion ("Delete Preset?",
                              "Delete the user preset " + quoted (name) + "? This can't be undone.",
                              "Delete"),
                [this, index] (int result, juce::AlertWindow&)
                {
                    // The menu is rebuilt only if the library reports that the deletion succeeded;
                    // cancelling or failing leaves the bar untouched.
                    if (result == 1 && library.deleteUserPreset (index))
                        rebuildPresetCombo();
                });
}

void PresetBar::showSavePresetDialog()
{
    const int current = library.getCurrentPresetIndex();
    // A user preset offers its own name, so confirming it unchanged saves over that preset without
    // a question. A factory preset, or none, starts with an empty field.
    const auto initialName = isUserPresetIndex (current)
                                 ? library.getUserPresets()[(size_t) (current - kNumFactory)].name
                                 : juce::String();

    auto dialog = std::make_unique<PresetNameDialog> (initialName, &dialogOwner);
    dialogLookAndFeel.adoptWindow (*dialog);
    // Ownership moves to showDialog on the next statement, so this plain pointer is kept to reach
    // the dialog afterwards. It stays usable there because showDialog returns without waiting for
    // an answer.
    auto* nameDialog = dialog.get();

    showDialog (std::move (dialog),
                [this] (int result, juce::AlertWindow& window)
                {
                    if (result != 1)
                        return;

                    const auto name =
                        window.getTextEditorContents (PresetNameDialog::kFieldName).trim();

                    // A name made only of spaces is empty after trim, so the dialog closes and
                    // nothing is saved.
                    if (name.isNotEmpty())
                        saveUserPresetWithName (name);
                });

    // Typing goes straight into the name (the dialog keeps handing the focus to it);
    // Return saves and Escape cancels through the dialog's button shortcuts.
    nameDialog->focusNameField();
}

// There are three ways through: the current user preset's own file and a file that does not exist
// yet are saved at once, and a file belonging to something else needs a confirmation first.
void PresetBar::saveUserPresetWithName (const juce::String& name)
{
    const auto file = presets::PresetLibrary::getUserPresetFileForName (name);
    const int current = library.getCurrentPresetIndex();

    // Saving over the preset in use needs no question.
    if (isUserPresetIndex (current) &&
        library.getUserPresets()[(size_t) (current - kNumFactory)].file == file)
    {
        finishSaveUserPreset (name);
        return;
    }

    if (!file.exists())
    {
        finishSaveUserPreset (name);
        return;
    }

    // The question shows the sanitised form of the name, while the callback passes on the name as
    // it was entered.
    const auto shownName = presets::PresetLibrary::sanitiseUserPresetName (name);

    showDialog (
        makeQuestion ("Overwrite Preset?",
                      "A preset called " + quoted (shownName) + " already exists. Overwrite it?",
                      "Overwrite"),
        [this, name] (int result, juce::AlertWindow&)
        {
            if (result == 1)
                finishSaveUserPreset (name);
        });
}

void PresetBar::finishSaveUserPreset (const juce::String& name)
{
    if (library.saveUserPreset (name))
    {
        // The menu is rebuilt before onPresetSaved runs, so the listener sees the saved preset
        // already listed.
        rebuildPresetCombo();

        if (onPresetSaved)
            onPresetSaved();

        return;
    }

    // This box does not go through showDialog, so getOpenDialog does not report it. The menu is
    // not rebuilt after a failure.
    juce::AlertWindow::showMessageBoxAsync (
        juce::MessageBoxIconType::WarningIcon, "Could Not Save Preset",
        "The preset could not be saved. Check the preset name and try again.", {}, &dialogOwner);
}

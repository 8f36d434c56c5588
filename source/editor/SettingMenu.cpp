// The labelled menus of VelmoraEditorContent for settings that are not parameters (Quality,
// Limiter): a 12-pixel label row over a compact box in the column at the panel's right edge.
// No attachment binds them, so choosing an item calls back into the processor and the panel's
// timer mirrors a change made behind the menu's back (a restored state).

#include "editor/VelmoraEditorContent.h"

#include "style/Fonts.h"
#include "style/Palette.h"

namespace
{
constexpr int kSettingMenuX = 850;
constexpr int kSettingMenuWidth = 150;
constexpr int kSettingLabelHeight = 12;
constexpr int kSettingBoxHeight = 24;
} // namespace

void VelmoraEditorContent::createSettingMenu (const SettingMenu& menu, juce::Label& label,
                                              juce::ComboBox& combo, int chosenIndex)
{
    label.setComponentID (menu.idStem + "Label");
    label.setText (menu.title, juce::dontSendNotification);
    label.setFont (velmoraFont (12.0f));
    label.setColour (juce::Label::textColourId, palette::kLabelText);
    label.setJustificationType (juce::Justification::centredLeft);
    // The text fills the 12-pixel row; the usual top and bottom insets would clip it.
    label.setBorderSize ({ 0, 5, 0, 5 });
    label.setBounds (kSettingMenuX, menu.y, kSettingMenuWidth, kSettingLabelHeight);
    addAndMakeVisible (label);

    combo.setComponentID (menu.idStem + "Combo");
    combo.setTitle (menu.title);
    combo.setTooltip (menu.tooltip);

    // Item IDs are 1, 2, ... in menu order; ID 0 means nothing is chosen.
    for (int i = 0; i < menu.items.size(); ++i)
        combo.addItem (menu.items[i], i + 1);

    combo.setSelectedId (chosenIndex + 1, juce::dontSendNotification);
    combo.onChange = [&combo, choose = menu.choose]
    {
        const int id = combo.getSelectedId();

        if (id > 0)
            choose (id - 1);
    };
    combo.setBounds (kSettingMenuX, menu.y + kSettingLabelHeight, kSettingMenuWidth,
                     kSettingBoxHeight);
    addStyled (combo);
}

void VelmoraEditorContent::showSettingChoice (juce::ComboBox& combo, int chosenIndex)
{
    const int id = chosenIndex + 1;

    if (combo.getSelectedId() != id)
        combo.setSelectedId (id, juce::dontSendNotification);
}

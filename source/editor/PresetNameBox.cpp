/*
 * Decides at the press who gets the whole gesture: while namePressed is set, drag and release are
 * kept from juce::ComboBox as well, so its menu does not open. The callback waits for the release,
 * and a release off the name cancels it.
 */
#include "editor/PresetNameBox.h"

bool PresetNameBox::isOnName (juce::Point<int> position) const
{
    return position.x >= 0 && position.x < getWidth() - getHeight() && position.y >= 0 &&
           position.y < getHeight();
}

void PresetNameBox::mouseDown (const juce::MouseEvent& e)
{
    // Converted to the box's coordinates because the event may come from a child component.
    namePressed = onNameClicked != nullptr && isEnabled() && !e.mods.isPopupMenu() &&
                  isOnName (e.getEventRelativeTo (this).getPosition());

    if (!namePressed)
        juce::ComboBox::mouseDown (e);
}

void PresetNameBox::mouseDrag (const juce::MouseEvent& e)
{
    if (!namePressed)
        juce::ComboBox::mouseDrag (e);
}

void PresetNameBox::mouseUp (const juce::MouseEvent& e)
{
    if (!namePressed)
    {
        juce::ComboBox::mouseUp (e);
        return;
    }

    namePressed = false;

    if (isOnName (e.getEventRelativeTo (this).getPosition()) && onNameClicked != nullptr)
        onNameClicked();
}

/*
 * Diverts popup-menu clicks to a callback if one is set.
 */
#include "widgets/ContextComboBox.h"

void ContextComboBox::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu() && onContextMenu != nullptr)
        onContextMenu();
    else
        juce::ComboBox::mouseDown (e);
}

/*
 * Routes each press to the menu callback, the owner's plain-click callback or the base class,
 * which also gets popup clicks when no menu callback is set.
 */
#include "widgets/ContextComboBox.h"

void ContextComboBox::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu() && onContextMenu != nullptr)
        onContextMenu();
    else if (!e.mods.isPopupMenu() && onPlainClick != nullptr && onPlainClick())
        return;
    else
        juce::ComboBox::mouseDown (e);
}

juce::String ContextComboBox::getTooltip()
{
    return tooltipSource != nullptr ? tooltipSource() : juce::ComboBox::getTooltip();
}

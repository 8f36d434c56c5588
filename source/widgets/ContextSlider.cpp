/*
 * Decides at mouse down who owns the gesture and keeps that in two flags, so the drag and release
 * that follow go the same way.
 */
#include "widgets/ContextSlider.h"

void ContextSlider::mouseDown (const juce::MouseEvent& e)
{
    // With no onContextMenu set, a popup click counts as a plain one, so onPlainClick is still
    // asked below.
    menuClick = e.mods.isPopupMenu() && onContextMenu != nullptr;
    takenClick = !menuClick && onPlainClick != nullptr && onPlainClick();

    if (takenClick)
        return;

    if (!menuClick)
    {
        juce::Slider::mouseDown (e);
        return;
    }

    onContextMenu();
}

void ContextSlider::mouseDrag (const juce::MouseEvent& e)
{
    // The slider would otherwise keep dragging from its last left-click.
    if (!menuClick && !takenClick)
        juce::Slider::mouseDrag (e);
}

void ContextSlider::mouseUp (const juce::MouseEvent& e)
{
    if (menuClick || takenClick)
    {
        menuClick = false;
        takenClick = false;
    }
    else
    {
        juce::Slider::mouseUp (e);
    }
}

juce::String ContextSlider::getTooltip()
{
    return tooltipSource != nullptr ? tooltipSource() : juce::Slider::getTooltip();
}

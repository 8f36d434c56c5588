#include "widgets/ContextSlider.h"

void ContextSlider::mouseDown (const juce::MouseEvent& e)
{
    menuClick = e.mods.isPopupMenu() && onContextMenu != nullptr;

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
    if (!menuClick)
        juce::Slider::mouseDrag (e);
}

void ContextSlider::mouseUp (const juce::MouseEvent& e)
{
    if (menuClick)
        menuClick = false;
    else
        juce::Slider::mouseUp (e);
}

juce::String ContextSlider::getTooltip()
{
    return tooltipSource != nullptr ? tooltipSource() : juce::Slider::getTooltip();
}

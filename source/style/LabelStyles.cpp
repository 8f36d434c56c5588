/*
 * Gives both heading levels one look: each goes through styleLabel and passes only its own font
 * height, so a change of weight, colour or alignment there reaches both.
 */
#include "style/LabelStyles.h"

#include "style/Fonts.h"
#include "style/Palette.h"

namespace
{
void styleLabel (juce::Label& label, const juce::String& text, float fontHeight)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (velmoraFont (fontHeight, true));
    label.setColour (juce::Label::textColourId, palette::kHeading);
    label.setJustificationType (juce::Justification::centredLeft);
}
} // namespace

void styleHeading (juce::Label& label, const juce::String& text)
{
    styleLabel (label, text, 11.0f);
}

void styleSubLabel (juce::Label& label, const juce::String& text)
{
    styleLabel (label, text, 10.0f);
}

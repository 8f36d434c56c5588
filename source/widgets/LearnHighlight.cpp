/*
 * Draws a tinted, outlined frame over the whole component, then a filled caption strip across its
 * top.
 */
#include "widgets/LearnHighlight.h"

#include "style/Fonts.h"
#include "style/Palette.h"
#include "style/VelmoraLookAndFeel.h"

LearnHighlight::LearnHighlight()
{
    setComponentID ("learnHighlight");
    setInterceptsMouseClicks (false, false);
}

void LearnHighlight::setCaptionHeight (int height)
{
    // At least 1, so a zero or negative height still leaves a row.
    captionHeight = juce::jmax (1, height);
    repaint();
}

void LearnHighlight::paint (juce::Graphics& g)
{
    // Inset by 1 because the 2 px outline is centred on this edge and would otherwise be clipped.
    const auto bounds = getLocalBounds().toFloat().reduced (1.0f);
    g.setColour (palette::kAccent.withAlpha (0.16f));
    g.fillRoundedRectangle (bounds, 5.0f);
    g.setColour (palette::kAccent);
    g.drawRoundedRectangle (bounds, 5.0f, 2.0f);

    // The caption covers the control's name while the learn waits.
    auto caption = getLocalBounds().removeFromTop (captionHeight).reduced (2, 1);
    g.setColour (palette::kPanelFill);
    g.fillRoundedRectangle (caption.toFloat(), 3.0f);
    g.setColour (palette::kAccent);
    g.setFont (VelmoraLookAndFeel::fontFor (*this, 11.0f, true));
    // One line, squeezed to no less than 70% of its width before it is cut short.
    g.drawFittedText (captionText(), caption, juce::Justification::centred, 1, 0.7f);
}

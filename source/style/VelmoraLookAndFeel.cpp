#include "style/VelmoraLookAndFeel.h"

#include "style/Fonts.h"
#include "style/Palette.h"

#include <cmath>

namespace
{
juce::Rectangle<float> withNonNegativeSize (float x, float y, float w, float h)
{
    return { x, y, juce::jmax (0.0f, w), juce::jmax (0.0f, h) };
}

bool isTextPartOfFrameworkControl (const juce::Label& label)
{
    const auto* parent = label.getParentComponent();
    return dynamic_cast<const juce::Slider*> (parent) != nullptr ||
           dynamic_cast<const juce::ComboBox*> (parent) != nullptr;
}

const juce::Font& fontOfAFreshLabel()
{
    static const juce::Font font = juce::Label().getFont();
    return font;
}
} // namespace

VelmoraLookAndFeel::VelmoraLookAndFeel()
{
    using namespace palette;

    setColour (juce::Slider::textBoxTextColourId, kValueText);
    setColour (juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    setColour (juce::Slider::textBoxHighlightColourId, kAccentTint);
    setColour (juce::TextButton::textColourOffId, kLabelText);
    setColour (juce::TextButton::textColourOnId, kAccent);
    setColour (juce::ComboBox::textColourId, kLabelText);
    setColour (juce::ComboBox::backgroundColourId, kControlFill);
    setColour (juce::ComboBox::outlineColourId, kControlBorder);
    setColour (juce::ComboBox::arrowColourId, kHeading);
    setColour (juce::ComboBox::buttonColourId, kControlFill);
    setColour (juce::PopupMenu::backgroundColourId, kPanelFill);
    setColour (juce::PopupMenu::textColourId, kLabelText);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, kAccentWash);
    setColour (juce::PopupMenu::highlightedTextColourId, kTitleText);
}

VelmoraLookAndFeel::~VelmoraLookAndFeel() = default;

void VelmoraLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                               const juce::Colour&,
                                               bool shouldDrawButtonAsHighlighted,
                                               bool shouldDrawButtonAsDown)
{
    using namespace palette;

    const auto bounds = button.getLocalBounds().toFloat();
    const auto r = withNonNegativeSize (bounds.getX() + 0.5f, bounds.getY() + 0.5f,
                                        bounds.getWidth() - 1.0f, bounds.getHeight() - 1.0f);

    juce::Colour fill = kControlFill;
    juce::Colour border = kControlBorder;

    if (!button.isEnabled())
    {
        fill = kPanelFill;
        border = kPanelBorder;
    }
    else if (button.getToggleState())
    {
        fill = kAccentWash;
        border = kAccent;
    }
    else if (shouldDrawButtonAsDown)
    {
        fill = kControlFillDown;
    }
    else if (shouldDrawButtonAsHighlighted)
    {
        fill = kControlFillHover;
    }

    constexpr float cornerSize = 5.0f;
    g.setColour (fill);
    g.fillRoundedRectangle (r, cornerSize);
    g.setColour (border);
    g.drawRoundedRectangle (r, cornerSize, 1.0f);
}

juce::Font VelmoraLookAndFeel::getTextButtonFont (juce::TextButton& button, int)
{
    // The star glyph of the favourite button needs a larger size to read as an icon.
    return velmoraFont (button.getName() == "favoriteButton" ? 16.0f : 12.0f);
}

void VelmoraLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    juce::Colour colour = button.findColour (juce::TextButton::textColourOffId);

    if (!button.isEnabled())
        colour = palette::kHeading.withAlpha (0.6f);
    else if (button.getToggleState())
        colour = palette::kAccent;

    g.setFont (getTextButtonFont (button, button.getHeight()));
    g.setColour (colour);
    g.drawText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred,
                false);
}

void VelmoraLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    constexpr float cornerSize = 6.0f;
    const auto w = (float) width;
    const auto h = (float) height;

    g.setColour (palette::kPanelFill);
    g.fillRoundedRectangle (withNonNegativeSize (0.0f, 0.0f, w, h), cornerSize);
    g.setColour (palette::kControlBorder);
    g.drawRoundedRectangle (withNonNegativeSize (0.5f, 0.5f, w - 1.0f, h - 1.0f), cornerSize, 1.0f);
}

juce::Font VelmoraLookAndFeel::getPopupMenuFont()
{
    return velmoraFont (12.0f);
}

void VelmoraLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int,
                                       int, int, juce::ComboBox& box)
{
    using namespace palette;

    constexpr float cornerSize = 5.0f;
    const auto w = (float) width;
    const auto h = (float) height;
    const auto r = withNonNegativeSize (0.5f, 0.5f, w - 1.0f, h - 1.0f);
    const bool enabled = box.isEnabled();

    g.setColour (enabled ? kControlFill : kPanelFill);
    g.fillRoundedRectangle (r, cornerSize);
    g.setColour (kControlBorder);
    g.drawRoundedRectangle (r, cornerSize, 1.0f);

    const float cx = w - 14.0f;
    const float cy = h * 0.5f;
    juce::Path arrow;
    arrow.addTriangle (cx - 4.0f, cy - 1.5f, cx + 4.0f, cy - 1.5f, cx, cy + 2.5f);
    g.setColour (enabled ? kHeading : kHeading.withAlpha (0.5f));
    g.fillPath (arrow);
}

juce::Font VelmoraLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return velmoraFont (12.0f);
}

juce::Font VelmoraLookAndFeel::getLabelFont (juce::Label& label)
{
    if (isTextPartOfFrameworkControl (label) || label.getFont() == fontOfAFreshLabel())
        return velmoraFont (11.0f);

    return label.getFont();
}

void VelmoraLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                           float sliderPos, float rotaryStartAngle,
                                           float rotaryEndAngle, juce::Slider& slider)
{
    using namespace palette;

    const auto bounds = withNonNegativeSize ((float) x + 4.0f, (float) y + 4.0f,
                                             (float) width - 8.0f, (float) height - 8.0f);
    const float radius = juce::jmin (bounds.getWidth(), bounds.getHeight()) * 0.5f;
    const float cx = bounds.getCentreX();
    const float cy = bounds.getCentreY();
    const float arcRadius = radius - 1.5f;
    const juce::PathStrokeType arcStroke (2.5f, juce::PathStrokeType::curved,
                                          juce::PathStrokeType::rounded);

    juce::Path track;
    track.addCentredArc (cx, cy, arcRadius, arcRadius, 0.0f, rotaryStartAngle, rotaryEndAngle,
                         true);
    g.setColour (kKnobTrack);
    g.strokePath (track, arcStroke);

    const float valueAngle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);

    if (slider.isEnabled() && sliderPos > 0.001f)
    {
        juce::Path valueArc;
        valueArc.addCentredArc (cx, cy, arcRadius, arcRadius, 0.0f, rotaryStartAngle, valueAngle,
                                true);
        g.setColour (kAccent);
        g.strokePath (valueArc, arcStroke);
    }

    const float bodyRadius = radius - 8.0f;

    if (bodyRadius > 0.0f)
    {
        const juce::Rectangle<float> body (cx - bodyRadius, cy - bodyRadius, 2.0f * bodyRadius,
                                           2.0f * bodyRadius);
        g.setGradientFill (juce::ColourGradient (kKnobBodyTop, cx, body.getY(), kKnobBodyBottom, cx,
                                                 body.getBottom(), false));
        g.fillEllipse (body);
        g.setColour (kKnobOutline);
        g.drawEllipse (body, 1.0f);
    }

    const float d = radius - 12.0f;
    g.setColour (kPointer);
    g.drawLine (cx, cy, cx + d * std::sin (valueAngle), cy - d * std::cos (valueAngle), 2.0f);
}

/*
 * Turns mouse positions into a wheel value and draws that value as a thumb on a ridged body. Mouse
 * presses and drags go through setValueFromMouse to showAndReport, which stores the value, calls
 * onValueChange and repaints. Values from outside enter through setDisplayValue, which never calls
 * back, so a listener may echo a reported value without starting a loop. The dragging flag, set on
 * press and cleared on release, keeps those outside values from pulling the thumb away from the
 * mouse.
 */
#include "widgets/VelmoraWheel.h"

#include "style/Fonts.h"
#include "style/Palette.h"
#include "style/VelmoraLookAndFeel.h"

#include <cmath>

namespace
{
// Measured in wheel value, not pixels: on the -1..1 scale it covers t from 0.48 to 0.52.
constexpr float kDeadZone = 0.04f; // about 2 % of the travel either side of the centre
constexpr float kRepaintThreshold = 0.001f;
constexpr int kNumRidges = 7;
constexpr float kThumbInset = 4.0f;
} // namespace

VelmoraWheel::VelmoraWheel (const juce::String& text, bool isBipolar)
    : labelText (text)
    , bipolar (isBipolar)
{
    setName (bipolar ? "bendWheel" : "modWheel");
    setTooltip (bipolar ? "Pitch bend (drag, springs back)" : "Mod wheel (drag: vibrato + filter)");
}

VelmoraWheel::~VelmoraWheel() = default;

void VelmoraWheel::setDisplayValue (float v)
{
    if (dragging)
        return;

    const float clamped = juce::jlimit (bipolar ? -1.0f : 0.0f, 1.0f, v);

    // Compared with the value on show, not the last one pushed in, so a slow drift of tiny steps
    // still gets drawn once it adds up to more than the threshold.
    if (std::abs (clamped - currentValue) > kRepaintThreshold)
    {
        currentValue = clamped;
        repaint();
    }
}

void VelmoraWheel::setValueFromMouse (juce::Point<float> p)
{
    const float travel = (float) (getHeight() - kLabelStripHeight);
    // Screen y grows downwards, hence the 1 - y. With a height of 116 the travel is 100, so y = 25
    // gives 0.75, or 0.5 on a bipolar wheel. A drag beyond either end holds the end value.
    const float t = juce::jlimit (0.0f, 1.0f, 1.0f - p.y / travel);

    if (!bipolar)
    {
        showAndReport (t);
        return;
    }

    const float v = 2.0f * t - 1.0f;
    showAndReport (std::abs (v) < kDeadZone ? 0.0f : v);
}

void VelmoraWheel::showAndReport (float value)
{
    // Stored before the callback runs, so a listener that calls getValue sees the new value.
    currentValue = value;

    if (onValueChange)
        onValueChange (value);

    repaint();
}

void VelmoraWheel::mouseDown (const juce::MouseEvent& e)
{
    dragging = true;
    setValueFromMouse (e.position);
}

void VelmoraWheel::mouseDrag (const juce::MouseEvent& e)
{
    if (dragging)
        setValueFromMouse (e.position);
}

void VelmoraWheel::mouseUp (const juce::MouseEvent&)
{
    // Cleared before the spring back is reported, so the listener finds isDragging false and
    // setDisplayValue works again.
    dragging = false;

    if (bipolar)
        showAndReport (0.0f);
}

void VelmoraWheel::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto strip = (float) kLabelStripHeight;

    const float bodyX = 3.0f;
    const float bodyY = 2.0f;
    const float bodyW = juce::jmax (0.0f, w - 6.0f);
    const float bodyH = juce::jmax (0.0f, (h - strip) - 4.0f);
    const juce::Rectangle<float> body (bodyX, bodyY, bodyW, bodyH);

    g.setColour (palette::kControlFill);
    g.fillRoundedRectangle (body, 6.0f);
    g.setColour (palette::kControlBorder);
    g.drawRoundedRectangle (body, 6.0f, 1.0f);

    g.setColour (palette::kKnobTrack);

    for (int k = 1; k <= kNumRidges; ++k)
    {
        // Dividing by one more than the ridge count keeps ridges off the body's edges and puts the
        // fourth of the seven at the middle, where the bipolar centre line is drawn over it.
        const int y = juce::roundToInt (bodyY + bodyH * (float) k / (float) (kNumRidges + 1));
        g.drawHorizontalLine (y, bodyX + 4.0f, bodyX + bodyW - 4.0f);
    }

    // The thumb's centre travels between 4 pixels inside the body's top and bottom,
    // so the 6-high bar stays within the rounded body at both ends; the middle of
    // the travel is still the middle of the body.
    const float travelTop = bodyY + kThumbInset;
    const float travel = juce::jmax (0.0f, bodyH - 2.0f * kThumbInset);
    float thumbY = travelTop + travel * (1.0f - currentValue);

    if (bipolar)
    {
        // Here 1 - value runs from 0 to 2, so it is halved. At height 116 the travel is 88 from y
        // = 6, and value 0 lands on 6 + 44 = 50, the body's middle.
        thumbY = travelTop + travel * (1.0f - currentValue) * 0.5f;
        g.setColour (palette::kHeading);
        g.drawHorizontalLine (juce::roundToInt (bodyY + bodyH * 0.5f), bodyX + 2.0f,
                              bodyX + bodyW - 2.0f);
    }

    g.setColour (palette::kAccent);
    g.fillRoundedRectangle (bodyX + 2.0f, thumbY - 3.0f, bodyW - 4.0f, 6.0f, 3.0f);

    g.setColour (palette::kHeading);
    g.setFont (VelmoraLookAndFeel::fontFor (*this, 10.0f, true));
    g.drawText (labelText, juce::Rectangle<float> (0.0f, h - strip, w, strip),
                juce::Justification::centred, true);
}

#pragma once

// Helpers shared by the widget and style tests: synthetic mouse events, rendering a
// component over an opaque backdrop, colour comparison, a repaint counter and PNG
// output for a person to look at.

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

namespace widgettest
{
// A left-button mouse event at p (component coordinates) aimed at c.
inline juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> p, bool wasDragged = false)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (
        juce::Desktop::getInstance().getMainMouseSource(), p,
        juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
        juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
        juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
        juce::MouseInputSource::defaultTiltY, &c, &c, now, p, now, 1, wasDragged);
}

// Paints c (with its children) over an opaque background, at the given scale.
inline juce::Image renderOver (juce::Component& c, juce::Colour background, float scale = 1.0f)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) c.getWidth() * scale),
                       juce::roundToInt ((float) c.getHeight() * scale), true);
    juce::Graphics g (image);
    g.fillAll (background);
    g.addTransform (juce::AffineTransform::scale (scale));
    c.paintEntireComponent (g, false);
    return image;
}

// Writes image as <name>.png into the test output folder.
inline void savePng (const juce::Image& image, const juce::String& name)
{
    const juce::File folder (VELMORA_TEST_OUTPUT_DIR);
    ASSERT_TRUE (folder.createDirectory().wasOk());

    const auto file = folder.getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    juce::PNGImageFormat png;
    ASSERT_TRUE (png.writeImageToStream (image, out));
}

inline int channelDistance (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()),
                       std::abs (a.getAlpha() - b.getAlpha()));
}

// Succeeds when every channel of the pixel at (x, y) lies within tolerance of expected.
inline testing::AssertionResult pixelIs (const juce::Image& image, int x, int y,
                                         juce::Colour expected, int tolerance = 3)
{
    const auto actual = image.getPixelAt (x, y);

    if (channelDistance (actual, expected) <= tolerance)
        return testing::AssertionSuccess();

    return testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is " << actual.toDisplayString (true)
           << ", expected " << expected.toDisplayString (true) << " within " << tolerance;
}

// Counts the repaint requests a component makes. Installed as the component's
// cached image (which the component then owns), it sees every repaint() call of a
// visible component, with or without a window.
struct RepaintCounter : juce::CachedComponentImage
{
    int count = 0;
    juce::RectangleList<int> area; // everything asked for, in the component's coordinates
    juce::Component* owner = nullptr;

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        ++count;

        if (owner != nullptr)
            area.add (owner->getLocalBounds());

        return false;
    }
    bool invalidate (const juce::Rectangle<int>& r) override
    {
        ++count;
        area.add (r);
        return false;
    }
    void releaseResources() override {}

    static RepaintCounter& installOn (juce::Component& c)
    {
        auto* counter = new RepaintCounter();
        c.setVisible (true);
        c.setCachedComponentImage (counter);
        counter->owner = &c;
        counter->count = 0; // becoming visible asks for a repaint of its own
        counter->area.clear();
        return *counter;
    }
};
} // namespace widgettest

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Keeps what a function paints into an area as an image at the physical pixel scale
// it is shown at, and blits that image afterwards. For a backdrop that never changes
// but sits under animated parts: a small repaint then costs a copy instead of
// resampling a picture through the window's scale. The image is made again when the
// scale or the area changes, or after invalidate().
class CachedPainting
{
public:
    using PaintFunction = std::function<void (juce::Graphics&)>;

    void draw (juce::Graphics& g, juce::Rectangle<int> area, const PaintFunction& paintIt);
    void invalidate() { cache = {}; }

    float getCachedScale() const noexcept { return cacheScale; }

private:
    juce::Image cache;
    juce::Rectangle<int> cacheArea;
    float cacheScale = 0.0f;
};

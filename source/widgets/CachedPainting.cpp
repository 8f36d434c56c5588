#include "widgets/CachedPainting.h"

#include <cmath>

void CachedPainting::draw (juce::Graphics& g, juce::Rectangle<int> area,
                           const PaintFunction& paintIt)
{
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const int w = juce::roundToInt ((float) area.getWidth() * scale);
    const int h = juce::roundToInt ((float) area.getHeight() * scale);

    if (w < 1 || h < 1 || scale <= 0.0f)
        return;

    if (!cache.isValid() || area != cacheArea || std::abs (scale - cacheScale) > 1.0e-4f)
    {
        cache = juce::Image (juce::Image::RGB, w, h, false);
        juce::Graphics cg (cache);
        cg.addTransform (
            juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY())
                .scaled (scale));
        paintIt (cg);
        cacheArea = area;
        cacheScale = scale;
    }

    // Scaling back by 1 / scale lands on the physical pixels 1:1, which the renderer
    // draws as a plain copy; low resampling quality keeps it a copy when the area's
    // place falls between physical pixels (it then lands on the nearest one).
    juce::Graphics::ScopedSaveState state (g);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImageTransformed (cache, juce::AffineTransform::scale (1.0f / scale)
                                       .translated ((float) area.getX(), (float) area.getY()));
}

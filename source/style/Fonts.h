#pragma once

#include <juce_graphics/juce_graphics.h>

// Every font of the editor is made here: the default sans-serif typeface at a
// height, plain or bold. JUCE 8 builds fonts from FontOptions; JUCE 7 has only the
// older constructor, so the version switch lives in this one place.
inline juce::Font velmoraFont (float height, bool bold = false)
{
    const int style = bold ? juce::Font::bold : juce::Font::plain;
#if JUCE_MAJOR_VERSION >= 8
    return juce::Font (juce::FontOptions (height, style));
#else
    return juce::Font (height, style);
#endif
}

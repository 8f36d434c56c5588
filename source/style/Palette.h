#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's named colours. Only editor code (style, widgets, editor) includes
// this header; the processor and the engine know nothing of it.
namespace palette
{
extern const juce::Colour kBackground;
extern const juce::Colour kPanelFill;
extern const juce::Colour kPanelBorder;
extern const juce::Colour kHeading;
extern const juce::Colour kTitleText;
extern const juce::Colour kLabelText;
extern const juce::Colour kValueText;
extern const juce::Colour kAccent;
extern const juce::Colour kCarrierFill;
extern const juce::Colour kModulatorFill;
extern const juce::Colour kSelectedRing;
extern const juce::Colour kArrowColour;
extern const juce::Colour kKnobTrack;
extern const juce::Colour kKnobBodyTop;
extern const juce::Colour kKnobBodyBottom;
extern const juce::Colour kKnobOutline;
extern const juce::Colour kPointer;
extern const juce::Colour kControlFill;
extern const juce::Colour kControlBorder;
extern const juce::Colour kControlFillHover;
extern const juce::Colour kControlFillDown;
extern const juce::Colour kOutBoxFill;
extern const juce::Colour kOutBoxBorder;
extern const juce::Colour kWhiteKey;
extern const juce::Colour kWhiteKeyEdge;
extern const juce::Colour kBlackKey;
extern const juce::Colour kBlackKeyTop;

// The two translucent forms of the accent used by the look-and-feel.
extern const juce::Colour kAccentWash; // alpha 0x26: toggled-on buttons, highlighted menu items
extern const juce::Colour kAccentTint; // alpha 0x40: text selection in slider text boxes

// Glyphs of the favourite button: a filled star (U+2605) and an outlined star (U+2606).
extern const juce::String kStarFilled;
extern const juce::String kStarOutline;
} // namespace palette
